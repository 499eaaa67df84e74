#pragma once
// Runs a piece of a program against the scripted console, from a fresh start
// to its end, and keeps what it wrote and how it ended.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console.h"
#include "console_testing.h"
#include "fake_console_platform.h"

struct ConsoleRun {
  std::string output;
  int exitCode;  // -1 when the piece returned without ending the program
};

inline ConsoleRun RunWithConsole(const fake_console::Script& script, const std::function<void()>& piece) {
  ResetConsole();
  fake_console::Start(script);
  int exitCode = -1;
  try {
    piece();
    EndProgram(-1);
  } catch (const fake_console::ProgramEnded& ended) {
    exitCode = ended.code;
  }
  return {fake_console::Seen().output, exitCode};
}

inline ConsoleRun RunWithInput(const std::string& input, const std::function<void()>& piece) {
  fake_console::Script script;
  script.input = input;
  return RunWithConsole(script, piece);
}

// Line 1 of the failure report carries a place that varies; this masks it.
inline std::string MaskFailurePlace(std::string output) {
  const std::size_t at = output.find(" at ");
  if (at != std::string::npos && output.size() >= at + 12) output.replace(at + 4, 8, "XXXXXXXX");
  return output;
}
