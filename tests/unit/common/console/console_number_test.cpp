// The number texts of PromptForInteger on their own; the answers as typed are
// tested with PromptForInteger.
#include <gtest/gtest.h>

#include "console_number.h"

namespace {

TEST(ConvertNumberText, HexadecimalNeedsAtMostEightSignificantDigits) {
  std::int32_t value = 0;
  EXPECT_TRUE(ConvertNumberText("0x000000007FFFFFFF", value));
  EXPECT_EQ(value, 2147483647);
  EXPECT_FALSE(ConvertNumberText("$1FFFFFFFF", value));
  EXPECT_TRUE(ConvertNumberText("$0", value));
  EXPECT_EQ(value, 0);
}

}  // namespace
