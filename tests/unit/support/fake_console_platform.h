#pragma once
// A scripted stand-in for the operating system behind the console layer.

#include <cstdint>
#include <string>
#include <vector>

#include "console_platform.h"

namespace fake_console {

// Thrown where the real platform would end the process.
struct ProgramEnded {
  int code;
};

struct Script {
  std::string input;
  std::uint32_t readChunk = 128;  // most bytes one read of the system delivers
  bool linuxLineEnds = false;     // the reads pass through the Linux seam's line-end rule
  std::uint32_t readError = 0;    // returned once the input is used up, instead of the end
  std::uint32_t writeError = 0;   // every write fails with it
  std::uint32_t inputHandleError = 0;
  std::uint32_t outputHandleError = 0;  // the handle is supplied all the same, to be written if taken
  platform::OutputKind outputKind = platform::OutputKind::kFileOrPipe;
};

struct Observed {
  std::string output;
  std::vector<std::uint32_t> writeSizes;
  int reads = 0;
  bool outputClosed = false;
};

void Start(const Script& script);
const Observed& Seen();

}  // namespace fake_console
