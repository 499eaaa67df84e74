#pragma once
// How the Linux side of the console seam hands input to the console layer. A
// Linux line ends with a LF alone, where Windows ends it with CR LF (the
// console's Enter, a Windows text file): a LF that no CR comes before is
// delivered as CR LF, so the layer reads the line the Windows user would have
// typed. Kept apart from the system calls so that tests can drive it.

#include <cstdint>

// Bytes read from the system and not yet delivered.
struct PendingInput {
  std::uint8_t bytes[128];
  std::uint32_t position;
  std::uint32_t count;
  bool lastWasCarriageReturn;  // of the bytes delivered, across reads
};

// Moves pending bytes into the buffer with each bare LF as CR LF; the number
// delivered, at least one while any byte is pending.
std::uint32_t DeliverWithWindowsLineEnds(PendingInput& pending, std::uint8_t* buffer, std::uint32_t capacity);
