/*
 * Turns number text into a 32-bit integer: a prefix sends it to the hexadecimal path, anything
 * else to the decimal one. Both reject the whole text at the first bad character or excess digit
 * and write value only on success.
 */
#include "console_number.h"

#include <limits>

#include "number_text.h"

namespace {

// A sign before a prefix is not accepted: "-$5" counts as decimal and fails there at the $.
std::size_t HexPrefixLength(std::string_view text) {
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  return 0;
}

// At most 8 significant digits, read as a two's-complement 32-bit pattern.
bool ConvertHexDigits(std::string_view digits, std::int32_t& value) {
  if (digits.empty()) return false;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    // Leading zeros are not counted, so $0000000FF still gives 255.
    if (pattern != 0 || digit != 0) ++significant;
    if (significant > 8) return false;
    pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
  }
  value = static_cast<std::int32_t>(pattern);
  return true;
}

bool ConvertDecimal(std::string_view text, std::int32_t& value) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return false;
  // Widened before negating, since 2147483648 does not fit in 32 bits.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checked at each digit, so that a long text cannot overflow the 64 bits.
    if (magnitude > limit) return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

bool ConvertNumberText(std::string_view text, std::int32_t& value) {
  const std::size_t prefix = HexPrefixLength(text);
  if (prefix > 0) return ConvertHexDigits(text.substr(prefix), value);
  return ConvertDecimal(text, value);
}
