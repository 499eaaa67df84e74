/*
 * Checks two text-to-number helpers with tables placed at the edges of what they accept. The digit
 * test looks up single characters, while the parser test hands over a cursor and a limit, then
 * checks the result, the value and how far the cursor moved.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Each digit range with the characters just outside it, and bytes above 127.
TEST(HexDigitValue, DigitsOfEitherCaseAndNothingBeside) {
  // The byte \xc1 is 'A' with its top bit set, so a lookup that dropped that bit would wrongly
  // give 10.
  const std::pair<char, int> cases[] = {{'/', -1},  {'0', 0},     {'9', 9},     {':', -1},   {'@', -1}, {'A', 10},
                                        {'F', 15},  {'G', -1},    {'`', -1},    {'a', 10},   {'f', 15}, {'g', -1},
                                        {'\0', -1}, {'\x80', -1}, {'\xff', -1}, {'\xc1', -1}};
  for (const auto& [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << static_cast<int>(c);
}

// Each base at its limit and one past it, with where the digits stop.
struct NumberCase {
  const char* text;
  std::uint32_t limit;
  bool taken;
  std::uint32_t value;  // when taken
  int stopsAt;          // characters read, when taken
};

// The prefix picks the base: 040000000000 is octal for 2^32, one past the 32-bit limit.
TEST(ParseNumberInAnyBase, EachBaseUpToItsLimit) {
  const NumberCase cases[] = {
      {"4294967295", 0xFFFFFFFF, true, 4294967295u, 10},
      {"4294967296", 0xFFFFFFFF, false, 0, 0},
      {"99999999999999999999", 0xFFFFFFFF, false, 0, 0},
      {"0xFFFFFFFF", 0xFFFFFFFF, true, 0xFFFFFFFF, 10},
      {"0x100000000", 0xFFFFFFFF, false, 0, 0},
      {"037777777777", 0xFFFFFFFF, true, 0xFFFFFFFF, 12},
      {"040000000000", 0xFFFFFFFF, false, 0, 0},
      {"65535", 0xFFFF, true, 65535, 5},
      {"65536", 0xFFFF, false, 0, 0},
      {"0Xffff", 0xFFFF, true, 65535, 6},
      {"0x10000", 0xFFFF, false, 0, 0},
      {"0177777", 0xFFFF, true, 65535, 7},
      {"0200000", 0xFFFF, false, 0, 0},
      {"0", 0xFFFF, true, 0, 1},
      {"09", 0xFFFF, true, 0, 1},  // 9 is no octal digit
      {"0x", 0xFFFF, false, 0, 0},
      {"0xg", 0xFFFF, false, 0, 0},
      {"12a", 0xFFFF, true, 12, 2},
      {"", 0xFFFF, false, 0, 0},
      {".1", 0xFFFF, false, 0, 0},
  };
  for (const NumberCase& c : cases) {
    const char* p = c.text;
    // Starting from 7 shows that a parsed "0" is really stored.
    std::uint32_t value = 7;
    EXPECT_EQ(ParseNumberInAnyBase(p, c.limit, value), c.taken) << c.text;
    // After a refusal, neither the value nor the cursor is checked.
    if (!c.taken) continue;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(p - c.text, c.stopsAt) << c.text;
  }
}

}  // namespace
