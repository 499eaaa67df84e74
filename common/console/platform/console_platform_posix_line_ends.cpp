#include "console_platform_posix_line_ends.h"

std::uint32_t DeliverWithWindowsLineEnds(PendingInput& pending, std::uint8_t* buffer, std::uint32_t capacity) {
  std::uint32_t delivered = 0;
  while (delivered < capacity && pending.position < pending.count) {
    const std::uint8_t next = pending.bytes[pending.position];
    if (next == '\n' && !pending.lastWasCarriageReturn) {
      // The CR goes first; the LF, which now follows a CR, on the next turn.
      buffer[delivered++] = '\r';
      pending.lastWasCarriageReturn = true;
      continue;
    }
    buffer[delivered++] = next;
    pending.lastWasCarriageReturn = next == '\r';
    ++pending.position;
  }
  return delivered;
}
