#pragma once
// The console dialogue both programs share: questions, answer lines, integer
// answers, report lines and the way a program ends, under the operations'
// defined names. These are all the programs call; a failed operation ends the
// program with the failure report itself (console_failure.h).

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

[[noreturn]] void EndProgram(int code);
