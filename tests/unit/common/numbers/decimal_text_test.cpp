/*
 * Checks FormatDecimal at zero, beyond 32 bits and at both ends of the 64-bit range.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(FormatDecimal, WritesDigitsOnly) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "0"},
      {-5, "-5"},
      {4294967295, "4294967295"},
      {9223372036854775807, "9223372036854775807"},
      {-9223372036854775807 - 1, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    // The longest text, a minus sign and 19 digits, fills all 20 characters.
    char buffer[20];
    EXPECT_EQ(FormatDecimal(value, buffer), text);
  }
}

}  // namespace
