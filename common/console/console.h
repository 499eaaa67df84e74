#pragma once
// The console dialogue both programs share: questions, answer lines, integer
// answers, report lines, the failure report and the way a program ends. The
// operations carry their defined names, which both programs call.

#include <cstddef>
#include <cstdint>
#include <string_view>

// A line of input: its bytes, a zero after them, and their count. The bytes
// belong to the console layer and stay valid until the next line is read.
struct Line {
  const char* text;
  std::size_t length;
};

void WriteText(std::string_view text);
void WriteDecimal(std::int64_t value);
void EndLine();
void WriteLine(std::string_view text);

Line ReadLine();
Line PromptForLine(std::string_view prompt);
std::int32_t PromptForInteger(std::string_view prompt);

void CheckConsole();
[[noreturn]] void ReportFailure(std::string_view kind, std::string_view message);
[[noreturn]] void ReportOutOfMemory();
[[noreturn]] void EndProgram(int code);
