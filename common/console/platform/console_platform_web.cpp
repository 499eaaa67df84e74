// The console seam in WebAssembly: in a browser tab the page's console (its
// scripts hand over what the user typed and show what is written); under
// node the process's own standard input and output, so that the tests run
// the same build. Errors come back as Windows codes, as on every platform.
#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console_platform.h"
#include "console_platform_posix_errors.h"
#include "console_platform_posix_line_ends.h"

namespace {

// The scripts are JavaScript, which clang-format would take apart as C++.
// clang-format off

// Up to capacity bytes of the input there is now; 0 at its end, minus EAGAIN
// when there is none yet, or minus another errno value. The page's lines come
// ended by CR LF already; under node, a LF alone becomes CR LF on the way, as
// on Linux. Not asynchronous: a read that need not wait costs no unwinding
// of the stack (a 2^30-byte answer is 8 million reads).
EM_JS(int, WebReadAvailable, (std::uint8_t * buffer, std::uint32_t capacity), {
  if (!ENVIRONMENT_IS_NODE) {
    const bytes = Module["consoleTake"](capacity);
    if (bytes === null) return -ERRNO_CODES.EAGAIN;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
  }
  try {
    return require("fs").readSync(0, HEAPU8, buffer, capacity, null);
  } catch (error) {
    return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
  }
});

// Waits for input without blocking the page or node's event loop: in a page
// until the user gives a line (or the page has drawn what came before);
// under node, which cannot wait for a descriptor to be ready, for the pause.
EM_ASYNC_JS(void, WebWaitForInput, (int pause), {
  if (!ENVIRONMENT_IS_NODE) {
    await Module["consoleWait"]();
    return;
  }
  await new Promise((resolve) => setTimeout(resolve, pause));
});

// Some of the bytes written; minus EAGAIN when a non-blocking descriptor
// under node is full, or minus another errno value. The page takes everything.
EM_JS(int, WebWriteOutput, (const std::uint8_t* bytes, std::uint32_t count), {
  if (!ENVIRONMENT_IS_NODE) {
    Module["consoleWrite"](HEAPU8.slice(bytes, bytes + count));
    return count;
  }
  try {
    return require("fs").writeSync(1, HEAPU8, bytes, count);
  } catch (error) {
    return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
  }
});

// A pause of that many milliseconds that keeps the program where it is: a
// write is not asynchronous, and node lets its main thread wait so.
EM_JS(void, WebPause, (int milliseconds), {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
});

// 0 for a console (the page, a terminal), 1 for a file or a pipe, 2 for anything else.
EM_JS(int, WebOutputKind, (), {
  if (!ENVIRONMENT_IS_NODE) return 0;
  try {
    const status = require("fs").fstatSync(1);
    if (status.isCharacterDevice()) return 0;
    return status.isFile() || status.isFIFO() || status.isSocket() ? 1 : 2;
  } catch (error) {
    return 2;
  }
});

// The last part of the page's address, decoded; under node, the script's file name.
EM_JS(std::size_t, WebProgramFileName, (char* name, std::size_t capacity), {
  let fileName;
  if (ENVIRONMENT_IS_NODE) {
    fileName = require("path").basename(process.argv[1] || "");
  } else {
    fileName = location.pathname.substring(location.pathname.lastIndexOf("/") + 1);
    try {
      fileName = decodeURIComponent(fileName);
    } catch (error) {
      // A malformed escape is shown as it stands.
    }
  }
  const bytes = new TextEncoder().encode(fileName).subarray(0, capacity);
  HEAPU8.set(bytes, name);
  return bytes.length;
});

// In a page the end of the program is the page's to show, and its run stops
// there for good: it waits for nothing, so nothing is unwound by throwing.
EM_ASYNC_JS(void, WebShowEnd, (int code), {
  if (ENVIRONMENT_IS_NODE) return;
  Module["consoleExit"](code);
  await new Promise(() => {});
});

// clang-format on

PendingInput gPendingInput;

// Node cannot wait for a descriptor to be ready: one that is not is tried
// again after a pause that doubles up to 50 ms, so that a long wait costs a
// few tries a second.
constexpr int kFirstPause = 1;
int NextPause(int pause) { return std::min(2 * pause, 50); }

}  // namespace

namespace platform {

HandleResult OpenStandardInput() { return {0, 0}; }

HandleResult OpenStandardOutput() { return {1, 0}; }

OutputKind QueryOutputKind(SystemHandle) {
  switch (WebOutputKind()) {
    case 0: return OutputKind::kCharacterDevice;
    case 1: return OutputKind::kFileOrPipe;
    default: return OutputKind::kUnknown;
  }
}

void CloseSystemHandle(SystemHandle) {}

TransferResult ReadBytes(SystemHandle, std::uint8_t* buffer, std::uint32_t capacity) {
  const auto readInput = [](std::uint8_t* bytes, std::uint32_t most) -> TransferResult {
    for (int pause = kFirstPause;; pause = NextPause(pause)) {
      const int got = WebReadAvailable(bytes, most);
      if (got >= 0) return {static_cast<std::uint32_t>(got), 0};
      if (got != -EAGAIN) return {0, WindowsErrorCode(-got)};
      WebWaitForInput(pause);
    }
  };
  return ReadWithWindowsLineEnds(gPendingInput, readInput, buffer, capacity);
}

TransferResult WriteBytes(SystemHandle, const std::uint8_t* bytes, std::uint32_t count) {
  std::uint32_t done = 0;
  int pause = kFirstPause;
  while (done < count) {
    const int put = WebWriteOutput(bytes + done, count - done);
    if (put == 0) return {done, windows_error::kWriteFault};
    if (put == -EAGAIN) {
      WebPause(pause);
      pause = NextPause(pause);
      continue;
    }
    if (put < 0) return {done, WindowsErrorCode(-put)};
    done += static_cast<std::uint32_t>(put);
    pause = kFirstPause;
  }
  return {done, 0};
}

std::size_t ProgramFileName(char* name, std::size_t capacity) { return WebProgramFileName(name, capacity); }

// The place of a call is its offset in the WebAssembly module already.
std::uintptr_t ProgramLoadAddress() { return 0; }

void ExitProcessWithCode(int code) {
  WebShowEnd(code);
  std::exit(code);
}

}  // namespace platform
