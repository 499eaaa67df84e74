// The dialogue's passes run end to end (tests/e2e); here its answer test.
#include <gtest/gtest.h>

#include <string>

#include "ipv4_dialogue.h"

namespace {

TEST(IsYesAnswer, AnyYBeforeTheFirstNul) {
  for (const char* yes : {"yes", "y", "Yes", "YES", "okay", "Maybe", "any", " y "}) {
    EXPECT_TRUE(IsYesAnswer(yes)) << yes;
  }
  for (const char* no : {"no", "n", "nope", "oui", "", "\xd9", "\xf9"}) {
    EXPECT_FALSE(IsYesAnswer(no)) << no;
  }
  EXPECT_FALSE(IsYesAnswer(std::string("no\0yes", 6)));
}

}  // namespace
