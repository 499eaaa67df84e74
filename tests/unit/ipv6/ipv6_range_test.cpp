/*
 * Checks the IPv6 range arithmetic from prefix length to host count. A length becomes a mask, the
 * mask and an address give wildcard, start and end, and the wildcard is then read as a number of
 * hosts. The bytewise adder is also tested alone, since its carry works per bit position.
 * Addresses come from the build's own parser, so a fault there can fail these tests too.
 */
#include <gtest/gtest.h>

#include <string>

#include "ipv6_range.h"
#include "ipv6_test_support.h"
#include "ipv6_text_forms.h"

namespace {

struct RangeCase {
  const char* address;
  // May lie outside 0 to 128: -3 gives the mask of 0, and 200 that of 128.
  std::int32_t prefixLength;
  const char* mask;
  const char* wildcard;
  const char* start;
  const char* end;
};

// For fe80::1 with prefix 10, the mask's first group is FFC0 and the wildcard's 003F, so the range
// runs from FE80 to FEBF in that group. The scope in "%4" plays no part, as ParseIpv6 returns the
// address alone.
TEST(ComputeIpv6Range, MaskWildcardStartAndEnd) {
  const RangeCase cases[] = {
      {"2001:db8::1", 64, "FFFF:FFFF:FFFF:FFFF:0000:0000:0000:0000", "0000:0000:0000:0000:FFFF:FFFF:FFFF:FFFF",
       "2001:0DB8:0000:0000:0000:0000:0000:0000", "2001:0DB8:0000:0000:FFFF:FFFF:FFFF:FFFF"},
      {"2001:db8::1", 65, "FFFF:FFFF:FFFF:FFFF:8000:0000:0000:0000", "0000:0000:0000:0000:7FFF:FFFF:FFFF:FFFF",
       "2001:0DB8:0000:0000:0000:0000:0000:0000", "2001:0DB8:0000:0000:7FFF:FFFF:FFFF:FFFF"},
      {"::1", 128, "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF", "0000:0000:0000:0000:0000:0000:0000:0000",
       "0000:0000:0000:0000:0000:0000:0000:0001", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"fe80::1%4", 10, "FFC0:0000:0000:0000:0000:0000:0000:0000", "003F:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF",
       "FE80:0000:0000:0000:0000:0000:0000:0000", "FEBF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF"},
      {"fd12:3456:789a:1::1", 56, "FFFF:FFFF:FFFF:FF00:0000:0000:0000:0000", "0000:0000:0000:00FF:FFFF:FFFF:FFFF:FFFF",
       "FD12:3456:789A:0000:0000:0000:0000:0000", "FD12:3456:789A:00FF:FFFF:FFFF:FFFF:FFFF"},
      {"2001:db8:abcd:12::7", 127, "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFE", "0000:0000:0000:0000:0000:0000:0000:0001",
       "2001:0DB8:ABCD:0012:0000:0000:0000:0006", "2001:0DB8:ABCD:0012:0000:0000:0000:0007"},
      {"2001:db8:abcd:12::7", 1, "8000:0000:0000:0000:0000:0000:0000:0000", "7FFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF",
       "0000:0000:0000:0000:0000:0000:0000:0000", "7FFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF"},
      {"2001:db8:abcd:12::7", -3, "0000:0000:0000:0000:0000:0000:0000:0000", "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF",
       "0000:0000:0000:0000:0000:0000:0000:0000", "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF"},
      {"2001:db8:abcd:12::7", 200, "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF", "0000:0000:0000:0000:0000:0000:0000:0000",
       "2001:0DB8:ABCD:0012:0000:0000:0000:0007", "2001:0DB8:ABCD:0012:0000:0000:0000:0007"},
  };
  for (const RangeCase& c : cases) {
    std::uint8_t carry = 0;
    const Ipv6Address mask = Ipv6PrefixMask(c.prefixLength);
    const Ipv6Range range = ComputeIpv6Range(ParseIpv6(c.address), mask, carry);
    const std::string where = std::string(c.address) + "/" + std::to_string(c.prefixLength);
    EXPECT_EQ(LongText(mask), c.mask) << where;
    EXPECT_EQ(LongText(range.Wildcard), c.wildcard) << where;
    EXPECT_EQ(LongText(range.StartAddress), c.start) << where;
    EXPECT_EQ(LongText(range.EndAddress), c.end) << where;
    // The start has a zero bit wherever the wildcard has a one, so adding the two can leave no
    // carry in any position.
    EXPECT_EQ(carry, 0) << where;
  }
}

TEST(Ipv6PrefixMask, EveryLengthSetsExactlyItsLeadingBits) {
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int;
  // its negation would have a wider type, and the list's elements must share one.
  for (std::int32_t length : {-2147483647 - 1, -1, 0, 1, 7, 8, 9, 63, 64, 127, 128, 129, 2147483647}) {
    const Ipv6Address mask = Ipv6PrefixMask(length);
    std::string bits, want;
    for (int k = 0; k < 128; ++k) {
      // Bits count from the top of each byte: k = 9 tests 0x40 in byte 1.
      bits += (mask.bytes[k / 8] & (0x80 >> (k % 8))) != 0 ? '1' : '0';
      // Comparing with k needs no clamping: a negative length yields no ones, and one above 128
      // yields all 128.
      want += length > k ? '1' : '0';
    }
    EXPECT_EQ(bits, want) << "length " << length;
  }
}

// The eight bits are separate one-bit adders, and a carry stays in its own position instead of
// moving to the next. For 0xFF and 0x01, only bit 0 has two ones, so the sum is 0xFE and the carry
// 0x01.
TEST(AddWithCarry, AddsEachBitPositionOnItsOwn) {
  struct Case {
    std::uint8_t a, b, carryIn, sum, carryOut;
  };
  const Case cases[] = {
      {0x0F, 0xF0, 0x00, 0xFF, 0x00}, {0xFF, 0x01, 0x00, 0xFE, 0x01}, {0x01, 0x01, 0x01, 0x01, 0x01},
      {0x80, 0x80, 0x00, 0x00, 0x80}, {0x00, 0x00, 0xFF, 0xFF, 0x00},
  };
  for (const Case& c : cases) {
    std::uint8_t carry = c.carryIn;
    EXPECT_EQ(AddWithCarry(c.a, c.b, carry), c.sum);
    EXPECT_EQ(carry, c.carryOut);
  }
}

// The count is the wildcard's own value with nothing added or taken off, so prefix 126 gives 3.
// Prefix 65 gives 2^63 - 1, the largest signed 64-bit value; shorter prefixes do not fit and give
// -1.
TEST(Ipv6HostCount, ValueOfTheWildcardOrOverflow) {
  const std::pair<std::int32_t, std::int64_t> cases[] = {
      {-5, -1},
      {0, -1},
      {1, -1},
      {63, -1},
      {64, -1},
      {65, 9223372036854775807},
      {80, 281474976710655},
      {96, 4294967295},
      {112, 65535},
      {120, 255},
      {126, 3},
      {127, 1},
      {128, 0},
      {200, 0},
  };
  for (const auto& [prefixLength, count] : cases) {
    std::uint8_t carry = 0;
    const Ipv6Range range = ComputeIpv6Range(Ipv6Address{}, Ipv6PrefixMask(prefixLength), carry);
    EXPECT_EQ(Ipv6HostCount(range.Wildcard), count) << "prefix " << prefixLength;
  }
  EXPECT_EQ(Ipv6HostCount(ParseIpv6("::1:0:0:0:0")), -1);  // a high bit above the 64 low ones
  // Any value, not only a wildcard's: the high half must be zero and bit 63 clear.
  const std::pair<const char*, std::int64_t> values[] = {
      {"100::", -1},
      {"::1:0:0:0:0", -1},
      {"::8000:0:0:0", -1},
      {"::7fff:ffff:ffff:ffff", 9223372036854775807},
      {"::7f00:0:0:1", 9151314442816847873},
      {"::1:0:0:0", 281474976710656},
  };
  for (const auto& [text, count] : values) EXPECT_EQ(Ipv6HostCount(ParseIpv6(text)), count) << text;
}

}  // namespace
