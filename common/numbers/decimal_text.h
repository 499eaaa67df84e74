#pragma once
// Numbers in plain decimal: a minus sign for a negative value, then the digits
// without leading zeros. One writer for the console and the IPv6 text layer.

#include <cstdint>
#include <string_view>

// The digits are written at the end of the buffer.
inline std::string_view FormatDecimal(std::int64_t value, char (&buffer)[20]) {
  // Work on the unsigned magnitude so that the smallest value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* const end = buffer + sizeof buffer;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = '-';
  return {first, static_cast<std::size_t>(end - first)};
}
