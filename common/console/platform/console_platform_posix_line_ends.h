#pragma once
// How the Linux side of the console seam hands input to the console layer. A
// Linux line ends with a LF alone, where Windows ends it with CR LF (the
// console's Enter, a Windows text file): a LF that no CR comes before is
// delivered as CR LF, so the layer reads the line the Windows user would have
// typed. Kept apart from the system calls so that tests can drive it.

#include <algorithm>
#include <cstdint>

#include "console_platform.h"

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

// A read through the rule: when nothing is pending, readSystem(bytes, most)
// refills the record first; its error, or its end of input, is the result.
template <typename ReadSystem>
platform::TransferResult ReadWithWindowsLineEnds(PendingInput& pending, ReadSystem readSystem, std::uint8_t* buffer,
                                                 std::uint32_t capacity) {
  if (pending.position == pending.count) {
    const platform::TransferResult read =
        readSystem(pending.bytes, std::min<std::uint32_t>(capacity, sizeof pending.bytes));
    if (read.error != 0) return read;
    pending.position = 0;
    pending.count = read.bytes;
  }
  return {DeliverWithWindowsLineEnds(pending, buffer, capacity), 0};
}
