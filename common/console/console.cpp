#include "console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console_failure.h"
#include "console_number.h"
#include "console_platform.h"
#include "console_report.h"
#include "console_testing.h"
#include "decimal_text.h"

namespace {

// Fixed by the definition: the blocks input is read and output written in,
// the byte that ends the input, the longest number text.
constexpr std::uint32_t kBufferSize = 128;
constexpr std::uint8_t kEndOfInputByte = 26;  // Ctrl+Z
constexpr std::size_t kNumberTextLimit = 32;
// The longest answer line, its zero included, is less than this: a line that
// reaches it ends the program as exhausted memory, as the defined program's
// does, whatever memory is left (docs/design.md, "What is fixed").
constexpr std::size_t kLineLengthLimit = std::size_t{1} << 30;
constexpr std::size_t kInlineLineCapacity = 256;

enum class StreamState { kNotOpen, kOpen, kFailed };
enum class OutputMode { kImmediate, kBuffered };

struct InputStream {
  platform::SystemHandle handle;
  StreamState state;
  bool ended;
  bool lineFeedMayFollow;  // the last line ended at a CR whose LF has not been seen yet
  std::uint32_t position;
  std::uint32_t count;
  std::uint8_t buffer[kBufferSize];
};

struct OutputStream {
  platform::SystemHandle handle;
  StreamState state;
  OutputMode mode;
  std::uint32_t waiting;
  std::uint8_t buffer[kBufferSize];
};

// The last line read, zero-terminated; the buffer is kept and reused, and
// only a line longer than the inline room needs the heap.
struct LineBuffer {
  char* bytes;
  std::size_t length;
  std::size_t capacity;
  char inlineBytes[kInlineLineCapacity];
};

InputStream gInput;
OutputStream gOutput;
LineBuffer gLine = {gLine.inlineBytes, 0, kInlineLineCapacity, {}};
// A Windows system error code as the seam passes it on, or one of the
// runtime's own codes (console_report.h); 0 when none is pending.
std::uint32_t gPendingError;

// Out of line to keep the common path of appending short; for speed only.
[[gnu::noinline]] void GrowLine(std::size_t needed) {
  std::size_t capacity = gLine.capacity * 2;
  while (capacity < needed) capacity *= 2;
  const bool onHeap = gLine.bytes != gLine.inlineBytes;
  char* grown = static_cast<char*>(onHeap ? std::realloc(gLine.bytes, capacity) : std::malloc(capacity));
  if (grown == nullptr) ReportOutOfMemory();
  if (!onHeap) std::memcpy(grown, gLine.bytes, gLine.length);
  gLine.bytes = grown;
  gLine.capacity = capacity;
}

void AppendToLine(const std::uint8_t* bytes, std::size_t count) {
  const std::size_t needed = gLine.length + count + 1;
  if (needed > gLine.capacity) {
    if (needed > kLineLengthLimit) ReportOutOfMemory();
    GrowLine(needed);
  }
  std::memcpy(gLine.bytes + gLine.length, bytes, count);
  gLine.length += count;
}

void SetPendingError(std::uint32_t code) {
  if (gPendingError == 0) gPendingError = code;
}

bool OpenInput() {
  if (gInput.state != StreamState::kNotOpen) return gInput.state == StreamState::kOpen;
  const platform::HandleResult opened = platform::OpenStandardInput();
  if (opened.error != 0) {
    SetPendingError(opened.error);
    gInput.state = StreamState::kFailed;
    return false;
  }
  gInput.handle = opened.handle;
  gInput.state = StreamState::kOpen;
  return true;
}

// False at the end of the input, which a broken pipe and a failed read also end.
// Out of line, for speed only: the common paths of reading then inline.
[[gnu::noinline]] bool RefillInput() {
  if (gInput.ended || !OpenInput()) return false;
  const platform::TransferResult read = platform::ReadBytes(gInput.handle, gInput.buffer, kBufferSize);
  if (read.error != 0 && read.error != windows_error::kBrokenPipe) SetPendingError(read.error);
  gInput.position = 0;
  gInput.count = read.error == 0 ? read.bytes : 0;
  gInput.ended = gInput.count == 0;
  return !gInput.ended;
}

// Nothing from here on is delivered; an ended input has no bytes waiting.
void EndInput() {
  gInput.ended = true;
  gInput.count = gInput.position;
}

// Makes the next input byte ready at the position, refilling the buffer when
// it is used up; a Ctrl+Z there ends the input for good. False at the end.
bool FetchInputByte() {
  if (gInput.position == gInput.count && !RefillInput()) return false;
  if (gInput.buffer[gInput.position] != kEndOfInputByte) return true;
  EndInput();
  return false;
}

// Negative at the end of the input.
int PeekByte() { return FetchInputByte() ? gInput.buffer[gInput.position] : -1; }

void SkipLineFeedOfLastLineEnd() {
  if (!gInput.lineFeedMayFollow) return;
  gInput.lineFeedMayFollow = false;
  if (PeekByte() == '\n') ++gInput.position;
}

// Consumes the bytes up to a CR or the end, keeping them in the line buffer
// when asked; the CR is consumed, its LF later.
void CollectUntilLineEnd(bool keep) {
  while (FetchInputByte()) {
    const std::uint8_t* start = gInput.buffer + gInput.position;
    const std::uint8_t* end = gInput.buffer + gInput.count;
    const std::uint8_t* stop =
        std::find_if(start, end, [](std::uint8_t b) { return b == '\r' || b == kEndOfInputByte; });
    if (keep) AppendToLine(start, static_cast<std::size_t>(stop - start));
    gInput.position = static_cast<std::uint32_t>(stop - gInput.buffer);
    if (stop != end && *stop == '\r') {
      ++gInput.position;
      gInput.lineFeedMayFollow = true;
      return;
    }
  }
}

bool OpenOutput() {
  if (gOutput.state != StreamState::kNotOpen) return gOutput.state == StreamState::kOpen;
  gOutput.state = StreamState::kFailed;
  const platform::HandleResult opened = platform::OpenStandardOutput();
  if (opened.error != 0) {
    SetPendingError(opened.error);
    return false;
  }
  const platform::OutputKind kind = platform::QueryOutputKind(opened.handle);
  if (kind == platform::OutputKind::kUnknown) {
    platform::CloseSystemHandle(opened.handle);
    SetPendingError(kRuntimeErrorUnknownHandle);
    return false;
  }
  gOutput.handle = opened.handle;
  gOutput.mode = kind == platform::OutputKind::kCharacterDevice ? OutputMode::kImmediate : OutputMode::kBuffered;
  gOutput.state = StreamState::kOpen;
  return true;
}

// False when the bytes could not be written; they are dropped either way.
bool FlushOutput() {
  if (gOutput.waiting == 0) return true;
  const platform::TransferResult written = platform::WriteBytes(gOutput.handle, gOutput.buffer, gOutput.waiting);
  gOutput.waiting = 0;
  if (written.error == 0) return true;
  SetPendingError(written.error);
  return false;
}

// Out of line, for speed only: the fast path of PutOutput then needs no registers saved.
[[gnu::noinline]] void AppendOutput(const char* bytes, std::size_t count) {
  if (!OpenOutput()) return;
  while (count > 0) {
    const std::size_t room = kBufferSize - gOutput.waiting;
    const std::size_t part = std::min(room, count);
    std::memcpy(gOutput.buffer + gOutput.waiting, bytes, part);
    gOutput.waiting += static_cast<std::uint32_t>(part);
    bytes += part;
    count -= part;
    if (gOutput.waiting == kBufferSize) FlushOutput();
  }
}

// The body of every output operation. Most texts fit what a buffered stream
// has left: nothing is written out then, and nothing can fail. The fast path
// relies on three things: no error is ever pending between operations (each
// ends with its check); the mode is buffered only once the stream is open;
// and the buffer is never left full (a full one is written out at once), so
// the room is at least 1. A text that fills it exactly takes the slow path,
// which writes it out.
void PutOutput(const char* bytes, std::size_t count) {
  if (gOutput.mode == OutputMode::kBuffered && count < kBufferSize - gOutput.waiting) {
    std::memcpy(gOutput.buffer + gOutput.waiting, bytes, count);
    gOutput.waiting += static_cast<std::uint32_t>(count);
    return;
  }
  AppendOutput(bytes, count);
  if (gOutput.state == StreamState::kOpen && gOutput.mode == OutputMode::kImmediate) FlushOutput();
  if (gPendingError != 0) CheckConsole();
}

// Written without checks: a failure to write the report changes nothing.
[[noreturn]] void ReportFailureAt(std::string_view kind, std::string_view message, const void* place) {
  gPendingError = 0;
  char name[260];
  const std::size_t nameLength = platform::ProgramFileName(name, sizeof name);
  const auto text = [](std::string_view part) { AppendOutput(part.data(), part.size()); };
  text("Exception ");
  text(kind);
  text(" in module ");
  text({name, nameLength});
  text(" at ");
  char digits[8];
  FormatFailurePlace(reinterpret_cast<std::uintptr_t>(place) - platform::ProgramLoadAddress(), digits);
  AppendOutput(digits, sizeof digits);
  text(".\n");
  text(message);
  if (!message.empty() && !message.ends_with('.')) text(".");
  text("\r\n");
  EndProgram(1);
}

}  // namespace

void WriteText(std::string_view text) { PutOutput(text.data(), text.size()); }

void WriteDecimal(std::int64_t value) {
  char buffer[20];
  const std::string_view digits = FormatDecimal(value, buffer);
  PutOutput(digits.data(), digits.size());
}

void EndLine() { WriteText("\r\n"); }

void WriteLine(std::string_view text) {
  WriteText(text);
  EndLine();
}

Line ReadLine() {
  gLine.length = 0;  // the buffer always has room for the zero after the line
  SkipLineFeedOfLastLineEnd();
  CollectUntilLineEnd(true);
  gLine.bytes[gLine.length] = '\0';
  if (gPendingError != 0) CheckConsole();
  return {gLine.bytes, gLine.length};
}

Line PromptForLine(std::string_view prompt) {
  WriteText(prompt);
  return ReadLine();
}

std::int32_t PromptForInteger(std::string_view prompt) {
  WriteText(prompt);
  SkipLineFeedOfLastLineEnd();
  int next = PeekByte();
  while (next >= 0 && next <= ' ') {
    ++gInput.position;
    next = PeekByte();
  }
  std::int32_t value = 0;
  if (next >= 0) {
    char text[kNumberTextLimit];
    std::size_t length = 0;
    for (; length < kNumberTextLimit && next > ' '; next = PeekByte()) {
      text[length++] = static_cast<char>(next);
      ++gInput.position;
    }
    if (!ConvertNumberText(std::string_view(text, length), value)) SetPendingError(kRuntimeErrorInvalidNumber);
    CollectUntilLineEnd(false);
  }
  if (gPendingError != 0) CheckConsole();
  return value;
}

// Not inlined, here and in the two report functions below: the failure
// report's place is the return address into their caller. The name is the
// defined one although the check ends the program: it returns only when no
// error is pending.
[[gnu::noinline]] void CheckConsole() {
  if (gPendingError == 0) return;
  const std::uint32_t code = gPendingError;
  gPendingError = 0;
  char buffer[24];
  ReportFailureAt("EInOutError", ConsoleErrorMessage(code, buffer), __builtin_return_address(0));
}

[[gnu::noinline]] void ReportFailure(std::string_view kind, std::string_view message) {
  ReportFailureAt(kind, message, __builtin_return_address(0));
}

[[gnu::noinline]] void ReportOutOfMemory() {
  ReportFailureAt("EOutOfMemory", "Out of memory", __builtin_return_address(0));
}

void EndProgram(int code) {
  // Output that never arrived is no success.
  if (gOutput.state == StreamState::kOpen && !FlushOutput() && code == 0) code = 1;
  platform::ExitProcessWithCode(code);
}

void ResetConsole() {
  gInput = {};
  gOutput = {};
  if (gLine.bytes != gLine.inlineBytes) std::free(gLine.bytes);
  gLine.bytes = gLine.inlineBytes;
  gLine.capacity = kInlineLineCapacity;
  gLine.length = 0;
  gPendingError = 0;
}
