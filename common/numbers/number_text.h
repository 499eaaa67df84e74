#pragma once
// Digits and numbers as the address parsers of Windows read them.

#include <cstddef>
#include <cstdint>

// A character's value as a hexadecimal digit in either case, or -1.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number in the C manner: hexadecimal after 0x, octal after a leading 0,
// decimal otherwise. False when it has no digit or exceeds the limit; p is
// left after its last digit.
inline bool ParseNumberInAnyBase(const char*& p, std::uint32_t limit, std::uint32_t& value) {
  std::uint32_t base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  const char* const start = p;
  std::uint64_t number = 0;
  if (base == 10) {
    // The common case, kept to one comparison a digit, for speed
    // (docs/performance.md).
    for (std::uint32_t digit; (digit = static_cast<std::uint8_t>(*p) - std::uint32_t{'0'}) < 10; ++p) {
      number = number * 10 + digit;
      if (number > limit) return false;
    }
  } else {
    for (int digit; (digit = HexDigitValue(*p)) >= 0 && static_cast<std::uint32_t>(digit) < base; ++p) {
      number = number * base + static_cast<std::uint32_t>(digit);
      if (number > limit) return false;
    }
  }
  value = static_cast<std::uint32_t>(number);
  return p != start;
}
