// The line and integer readers over arbitrary byte streams, read in chunks of
// any size, held to a plain model that sees the whole input at once; with the
// Linux seam's line ends, the model first writes each bare LF as CR LF.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console.h"
#include "console_testing.h"
#include "fake_console_platform.h"

namespace {

constexpr int kOperations = 12;

// A number text as the prompt reads it, judged by other means than the reader's.
bool ModelNumber(const std::string& text, std::int64_t& value) {
  // Marks where the digits begin, after a prefix or a sign.
  std::size_t at = 0;
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16, at = 2;
  } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    base = 16, at = 1;
  }
  // A sign counts only in decimal; in "$-1" the hyphen fails the digit test below.
  const bool negative = base == 10 && !text.empty() && text[0] == '-';
  if (base == 10 && !text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  std::string digits = text.substr(at);
  if (digits.empty()) return false;
  for (const char c : digits) {
    if (base == 10 ? !(c >= '0' && c <= '9') : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  // Leading zeros go, but the last digit stays, so "000" becomes "0". The length limit that
  // follows therefore counts significant digits and keeps stoll from overflowing.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > (base == 16 ? 8u : 10u)) return false;
  const std::int64_t magnitude = std::stoll(digits, nullptr, base);
  if (base == 16) {
    // Hexadecimal names the 32 bits themselves: FFFFFFFF gives -1.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    return true;
  }
  value = negative ? -magnitude : magnitude;
  // The range is tested after the sign is applied, so -2147483648 passes and 2147483648 does not.
  return value >= INT32_MIN && value <= INT32_MAX;
}

struct Model {
  std::string in;
  std::size_t pos = 0;
  bool lineFeedMayFollow = false;

  void SkipLineFeed() {
    // The LF of a CR LF pair is skipped by the next read, not by the one that met the CR. For
    // "a\r\nb" the first line stops at position 2 and the second starts at 3. The flag is cleared
    // either way, so at most one LF is dropped.
    if (lineFeedMayFollow && pos < in.size() && in[pos] == '\n') ++pos;
    lineFeedMayFollow = false;
  }
  void ToLineEnd() {
    const std::size_t cr = in.find('\r', pos);
    pos = cr == std::string::npos ? in.size() : cr + 1;
    lineFeedMayFollow = cr != std::string::npos;
  }
  std::string ReadLine() {
    SkipLineFeed();
    const std::size_t start = pos;
    const std::size_t cr = in.find('\r', pos);
    ToLineEnd();
    return in.substr(start, (cr == std::string::npos ? in.size() : cr) - start);
  }
  // False when the number text is not acceptable.
  bool ReadInteger(std::int64_t& value) {
    SkipLineFeed();
    while (pos < in.size() && static_cast<unsigned char>(in[pos]) <= ' ') ++pos;
    value = 0;
    // Input that ends before a number counts as zero, not as a failure.
    if (pos == in.size()) return true;
    std::string text;
    while (pos < in.size() && text.size() < 32 && static_cast<unsigned char>(in[pos]) > ' ') text += in[pos++];
    const bool ok = ModelNumber(text, value);
    // Whatever follows the number on its line is dropped: "12 abc" reads as 12.
    ToLineEnd();
    return ok;
  }
};

// The whole input as the Linux seam delivers it.
std::string WithWindowsLineEnds(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) out += '\r';
    out += in[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fake_console::Script script;
  script.readChunk = 1 + data[0] % 128;
  script.linuxLineEnds = data[0] >= 128;
  const std::uint8_t pattern = data[1];
  script.input.assign(reinterpret_cast<const char*>(data + 2), size - 2);
  Model model;
  model.in = script.linuxLineEnds ? WithWindowsLineEnds(script.input) : script.input;
  // For the model, input stops at the first 0x1A byte.
  model.in = model.in.substr(0, model.in.find('\x1a'));

  std::vector<std::string> real;
  std::vector<std::string> expected;
  bool modelFailed = false;
  for (int i = 0; i < kOperations && !modelFailed; ++i) {
    std::int64_t value = 0;
    // The pattern has eight bits, so operations 8 to 11 repeat the choices of 0 to 3.
    if (pattern >> (i % 8) & 1) {
      expected.push_back("line:" + model.ReadLine());
    } else if (model.ReadInteger(value)) {
      expected.push_back("number:" + std::to_string(value));
    } else {
      modelFailed = true;
    }
  }
  // The fuzzer calls this function repeatedly in one process, so no reader state may carry over.
  ResetConsole();
  fake_console::Start(script);
  int exitCode = -1;
  try {
    for (int i = 0; i < kOperations; ++i) {
      if (pattern >> (i % 8) & 1) {
        const Line line = ReadLine();
        real.push_back("line:" + std::string(line.text, line.length));
      } else {
        real.push_back("number:" + std::to_string(PromptForInteger("")));
      }
    }
  } catch (const fake_console::ProgramEnded& ended) {
    exitCode = ended.code;
  }
  // Results read before a failure must match too, and exit code 1 must occur exactly when the
  // model refuses a number.
  if (real != expected || (exitCode == 1) != modelFailed) std::abort();
  if (modelFailed && !fake_console::Seen().output.ends_with("Invalid numeric input.\r\n")) std::abort();
  return 0;
}
