// The console seam in WebAssembly: in a browser tab the page's console (its
// scripts hand over what the user typed and show what is written); under
// node the process's own standard input and output, so that the tests run
// the same build. Errors come back as Windows codes, as on every platform.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console_platform.h"
#include "console_platform_posix_errors.h"
#include "console_platform_posix_line_ends.h"

// The host's side of the seam, in JavaScript: web/console_host_page.js in a
// page, web/console_host_node.js under node; the build links one of the two.
// Errors come back as minus an errno value; every read then passes through
// the line-end rule (a LF alone becomes CR LF, as on Linux), which leaves the
// page's lines, ended by CR LF already, as they are.
extern "C" {
// Up to capacity bytes of the input there is now; 0 at its end, minus EAGAIN
// when there is none yet. Not asynchronous: a read that need not wait costs
// no unwinding of the stack (a 2^30-byte answer is 8 million reads).
int WebReadAvailable(std::uint8_t* buffer, std::uint32_t capacity);
// Waits for input without blocking the page or node's event loop
// (asynchronous, through Asyncify): in a page until the user gives a line,
// under node for the pause.
void WebWaitForInput(int pause);
// Some of the bytes written; minus EAGAIN when a non-blocking output is full.
int WebWriteOutput(const std::uint8_t* bytes, std::uint32_t count);
// A pause of that many milliseconds that keeps the program where it is.
void WebPause(int milliseconds);
// 0 for a console (the page, a terminal), 1 for a file or a pipe, 2 for anything else.
int WebOutputKind();
// The page's file name, or the node script's; its length.
std::size_t WebProgramFileName(char* name, std::size_t capacity);
// In a page, shows the end and never returns (asynchronous); under node, returns.
void WebShowEnd(int code);
}

namespace {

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
