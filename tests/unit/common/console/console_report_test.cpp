#include <gtest/gtest.h>

#include "console_fixture.h"
#include "console_report.h"

namespace {

// Each console error's message, as ConsoleErrorMessage gives it and as the
// failure report of a read that failed with that code shows it, at a line
// question and at a number question alike.
TEST(ConsoleErrorMessage, KnownCodesByNameOthersByNumber) {
  const std::pair<std::uint32_t, std::string> cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {1, "I/O error 1"},
      {6, "I/O error 6"},
      {99, "I/O error 99"},
      {102, "I/O error 102"},
      {105, "I/O error 105"},
      {107, "I/O error 107"},
      {4294967295u, "I/O error 4294967295"},
  };
  for (const auto& [code, message] : cases) {
    char buffer[24];
    EXPECT_EQ(ConsoleErrorMessage(code, buffer), message) << code;
    fake_console::Script script;
    script.readError = code;
    const ConsoleRun run = RunWithConsole(script, [] { ReadLine(); });
    EXPECT_EQ(MaskFailurePlace(run.output), "Exception EInOutError in module prog at XXXXXXXX.\n" + message + ".\r\n")
        << code;
    EXPECT_EQ(run.exitCode, 1) << code;
    bool wentOn = false;
    const ConsoleRun number = RunWithConsole(script, [&] {
      PromptForInteger("Q:");
      wentOn = true;
    });
    EXPECT_EQ(MaskFailurePlace(number.output),
              "Q:Exception EInOutError in module prog at XXXXXXXX.\n" + message + ".\r\n")
        << code;
    EXPECT_EQ(number.exitCode, 1) << code;
    EXPECT_FALSE(wentOn) << code;
  }
}

}  // namespace
