/*
 * Checks the way from a typed mask to an address range. ParseMaskAnswer turns the answer into a
 * mask, by way of a prefix length if it has no point, and ComputeIpv4Range applies a mask to an
 * address. IsValidDottedMask is a separate judgement: the range is computed for masks it refuses
 * too. Results are compared as dotted text.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "ipv4_range.h"
#include "ipv4_test_support.h"

namespace {

struct MaskCase {
  const char* answer;
  // Tells only that the answer has a point; it is true even where the parser rejects the text.
  bool dotted;
  const char* mask;
};

TEST(ParseMaskAnswer, PointMakesADottedMaskOtherwiseTheLastByteIsThePrefix) {
  const MaskCase cases[] = {
      {"24", false, "255.255.255.0"},
      {"280", false, "255.255.255.0"},    // 280 is 0.0.1.24
      {"300", false, "255.255.255.255"},  // the prefix 44
      {"256", false, "0.0.0.0"},
      {"0", false, "0.0.0.0"},
      {"3", false, "224.0.0.0"},
      {"32", false, "255.255.255.255"},
      {"40", false, "255.255.255.255"},
      {"200", false, "255.255.255.255"},
      {"0x18", false, "255.255.255.0"},
      {"030", false, "255.255.255.0"},  // octal 24
      {"abc", false, "255.255.255.255"},
      {"", false, "255.255.255.255"},
      {"24 bits", false, "255.255.255.0"},
      {"255.255.255.0", true, "255.255.255.0"},
      {"255.255.240.0", true, "255.255.240.0"},
      {"24.", true, "255.255.255.255"},  // a dotted answer that the parser rejects
      {"1.2.3", true, "1.2.0.3"},
  };
  for (const MaskCase& c : cases) {
    const MaskAnswer answer = ParseMaskAnswer(c.answer);  // literals end with their zero
    EXPECT_EQ(answer.dotted, c.dotted) << c.answer;
    EXPECT_EQ(Dotted(answer.Mask), c.mask) << c.answer;
  }
}

TEST(ParseMaskAnswer, StopsAtTheFirstNulByte) {
  // The point stands behind the zero byte; a search that went past it would call the answer
  // dotted.
  const MaskAnswer answer = ParseMaskAnswer("24\0.5");
  EXPECT_FALSE(answer.dotted);
  EXPECT_EQ(Dotted(answer.Mask), "255.255.255.0");
}

TEST(Ipv4PrefixMask, LeadingOneBits) {
  // Prefixes above 32 give the full mask. Both 0 and 32 need a row, since shifting a 32-bit value
  // by 32 is undefined in C++.
  const std::pair<int, const char*> cases[] = {
      {0, "0.0.0.0"},          {1, "128.0.0.0"},        {7, "254.0.0.0"},        {8, "255.0.0.0"},
      {9, "255.128.0.0"},      {16, "255.255.0.0"},     {20, "255.255.240.0"},   {25, "255.255.255.128"},
      {31, "255.255.255.254"}, {32, "255.255.255.255"}, {63, "255.255.255.255"}, {255, "255.255.255.255"},
  };
  for (const auto& [prefix, mask] : cases) {
    EXPECT_EQ(Dotted(Ipv4PrefixMask(static_cast<std::uint8_t>(prefix))), mask) << prefix;
  }
}

TEST(IsValidDottedMask, SevenToThirtyOneLeadingOnes) {
  const std::pair<const char*, bool> cases[] = {
      {"254.0.0.0", true},      {"255.255.255.254", true}, {"255.255.255.0", true},    {"255.255.240.0", true},
      {"252.0.0.0", false},     {"0.0.0.0", false},        {"255.255.255.255", false}, {"127.0.0.0", false},
      {"255.255.0.255", false}, {"128.0.0.0", false},
  };
  for (const auto& [mask, accepted] : cases) {
    EXPECT_EQ(IsValidDottedMask(ParseIpv4Text(mask)), accepted) << mask;
  }
}

struct RangeCase {
  const char* mask;
  const char* wildcard;
  const char* start;
  const char* end;
  // The wildcard read as a number, so 255 for a 24-bit mask and 0 for a single address.
  std::uint32_t hosts;
};

TEST(ComputeIpv4Range, EveryMaskWhateverItsBits) {
  const Ipv4Address address = ParseIpv4Text("192.168.1.77");
  const RangeCase cases[] = {
      {"255.255.255.0", "0.0.0.255", "192.168.1.0", "192.168.1.255", 255},
      {"255.255.240.0", "0.0.15.255", "192.168.0.0", "192.168.15.255", 4095},
      {"255.255.255.255", "0.0.0.0", "192.168.1.77", "192.168.1.77", 0},
      {"255.255.255.254", "0.0.0.1", "192.168.1.76", "192.168.1.77", 1},
      {"254.0.0.0", "1.255.255.255", "192.0.0.0", "193.255.255.255", 33554431},
      {"252.0.0.0", "3.255.255.255", "192.0.0.0", "195.255.255.255", 67108863},
      {"127.0.0.0", "128.255.255.255", "64.0.0.0", "192.255.255.255", 2164260863u},
      {"255.255.0.255", "0.0.255.0", "192.168.0.77", "192.168.255.77", 65280},
      {"224.0.0.0", "31.255.255.255", "192.0.0.0", "223.255.255.255", 536870911},
      {"0.0.0.0", "255.255.255.255", "0.0.0.0", "255.255.255.255", 4294967295u},
  };
  for (const RangeCase& c : cases) {
    const Ipv4Range range = ComputeIpv4Range(address, ParseIpv4Text(c.mask));
    EXPECT_EQ(Dotted(range.Mask), c.mask);
    EXPECT_EQ(Dotted(range.Wildcard), c.wildcard) << c.mask;
    EXPECT_EQ(Dotted(range.StartAddress), c.start) << c.mask;
    EXPECT_EQ(Dotted(range.EndAddress), c.end) << c.mask;
    EXPECT_EQ(range.HostCount, c.hosts) << c.mask;
  }
}

}  // namespace
