#pragma once
// Digits and numbers as the address parsers of Windows read them.

#include <array>
#include <cstddef>
#include <cstdint>

// Each byte's value as a hexadecimal digit in either case, or -1.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int c = static_cast<int>(i);
    values[i] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                       : std::int8_t{-1};
  }
  return values;
}();

inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<std::uint8_t>(c)]; }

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
    // The common case, kept to one comparison a digit.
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
