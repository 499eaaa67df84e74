#include "number_text.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Each digit range with the characters just outside it, and bytes above 127.
TEST(HexDigitValue, DigitsOfEitherCaseAndNothingBeside) {
  const std::pair<char, int> cases[] = {{'/', -1},  {'0', 0},     {'9', 9},     {':', -1},   {'@', -1}, {'A', 10},
                                        {'F', 15},  {'G', -1},    {'`', -1},    {'a', 10},   {'f', 15}, {'g', -1},
                                        {'\0', -1}, {'\x80', -1}, {'\xff', -1}, {'\xc1', -1}};
  for (const auto& [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << static_cast<int>(c);
}

}  // namespace
