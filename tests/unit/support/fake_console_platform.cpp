/*
 * Plays the operating system for the console layer out of a script in memory. Reads draw on the
 * script's input, directly or through the line-end rule, and writes and closes are recorded for
 * the test to inspect. All of it lives in file-wide state, so Start must come before each run and
 * runs cannot overlap.
 */
#include "fake_console_platform.h"

#include <algorithm>
#include <cstring>

#include "console_platform_posix_line_ends.h"

namespace fake_console {
namespace {

Script gScript;
Observed gSeen;
std::size_t gInputPosition;
PendingInput gPending;

// Delivers the least of what is left, the capacity and the chunk size: 300 bytes in chunks of 128
// arrive as 128, 128 and 44. After that a count of 0 without an error marks the end.
platform::TransferResult ReadScript(std::uint8_t* buffer, std::uint32_t capacity) {
  const std::size_t left = gScript.input.size() - gInputPosition;
  if (left == 0 && gScript.readError != 0) return {0, gScript.readError};
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>({left, capacity, gScript.readChunk}));
  std::memcpy(buffer, gScript.input.data() + gInputPosition, count);
  gInputPosition += count;
  return {count, 0};
}

}  // namespace

void Start(const Script& script) {
  gScript = script;
  gSeen = {};
  gInputPosition = 0;
  // Input held back by the line-end rule would otherwise leak into the next run.
  gPending = {};
}

// The reference shows live state that the next Start wipes, so copy what must outlast the run.
const Observed& Seen() { return gSeen; }

}  // namespace fake_console

namespace platform {

using fake_console::gScript;
using fake_console::gSeen;

HandleResult OpenStandardInput() { return {0, gScript.inputHandleError}; }
HandleResult OpenStandardOutput() { return {1, gScript.outputHandleError}; }
OutputKind QueryOutputKind(SystemHandle) { return gScript.outputKind; }
void CloseSystemHandle(SystemHandle handle) {
  // 1 is the handle OpenStandardOutput gives out; closing the input handle, 0, leaves no trace.
  if (handle == 1) gSeen.outputClosed = true;
}

TransferResult ReadBytes(SystemHandle, std::uint8_t* buffer, std::uint32_t capacity) {
  ++gSeen.reads;
  if (!gScript.linuxLineEnds) return fake_console::ReadScript(buffer, capacity);
  return ReadWithWindowsLineEnds(fake_console::gPending, fake_console::ReadScript, buffer, capacity);
}

TransferResult WriteBytes(SystemHandle, const std::uint8_t* bytes, std::uint32_t count) {
  if (gScript.writeError != 0) return {0, gScript.writeError};
  gSeen.output.append(reinterpret_cast<const char*>(bytes), count);
  gSeen.writeSizes.push_back(count);
  return {count, 0};
}

std::size_t ProgramFileName(char* name, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(4, capacity);
  std::memcpy(name, "prog", length);
  return length;
}
std::uintptr_t ProgramLoadAddress() { return 0; }
// Throwing keeps the test process alive and unwinds to the catch in RunWithConsole, so the code
// after the call does not run, as with a real exit.
void ExitProcessWithCode(int code) { throw fake_console::ProgramEnded{code}; }

}  // namespace platform
