#pragma once
// The console dialogue both programs share: questions, answer lines, integer
// answers, report lines, the failure report and the way a program ends.

#include <cstdint>
#include <string>
#include <string_view>

void WriteText(std::string_view text);
void WriteText(char character);
void WriteDecimal(std::int64_t value);
void EndLine();
void WriteLine(std::string_view text);

std::string ReadLine();
std::string PromptForLine(std::string_view prompt);
std::int32_t PromptForInteger(std::string_view prompt);

void CheckConsole();
[[noreturn]] void ReportFailure(std::string_view kind, std::string_view message);
[[noreturn]] void EndProgram(int code);

// Runs a whole program; a fault of its own work ends it through the failure report.
int RunConsoleProgram(void (*program)());

// Pure pieces of the layer, exposed for their own tests.
bool ConvertNumberText(std::string_view text, std::int32_t& value);
std::size_t FormatDecimal(std::int64_t value, char (&digits)[20]);
std::string ConsoleErrorMessage(std::uint32_t code);
