// The project's own IPv6 parser, held to the Windows contract and to what
// Windows leaves behind after a rejected text.
#include <gtest/gtest.h>

#include <cstring>

#include "ipv6_test_support.h"

namespace {

struct ParseCase {
  const char* text;
  const char* address;  // in the long form of the report
  std::uint32_t scopeId;
  std::uint16_t port;  // as a number
};

TEST(RtlIpv6StringToAddressExA, AcceptsEveryFormOfTheContract) {
  const ParseCase cases[] = {
      {"::1", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 0},
      {"::", "0000:0000:0000:0000:0000:0000:0000:0000", 0, 0},
      {"1:2:3:4:5:6:7:8", "0001:0002:0003:0004:0005:0006:0007:0008", 0, 0},
      {"1:2:3:4:5:6:7::", "0001:0002:0003:0004:0005:0006:0007:0000", 0, 0},  // "::" may stand for one group
      {"::2:3:4:5:6:7:8", "0000:0002:0003:0004:0005:0006:0007:0008", 0, 0},
      {"ABCD::EF", "ABCD:0000:0000:0000:0000:0000:0000:00EF", 0, 0},
      {"::0000", "0000:0000:0000:0000:0000:0000:0000:0000", 0, 0},
      {"::1%0", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 0},
      {"fe80::1%4294967295", "FE80:0000:0000:0000:0000:0000:0000:0001", 4294967295u, 0},
      {"::1.2.3.010", "0000:0000:0000:0000:0000:0000:0102:030A", 0, 0},
      {"1:2:3:4:5:6:1.2.3.4", "0001:0002:0003:0004:0005:0006:0102:0304", 0, 0},
      {"::ffff:192.0.2.1", "0000:0000:0000:0000:0000:FFFF:C000:0201", 0, 0},
      {"[::1]", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 0},
      {"[::1%3]", "0000:0000:0000:0000:0000:0000:0000:0001", 3, 0},
      {"[fe80::1%12]:443", "FE80:0000:0000:0000:0000:0000:0000:0001", 12, 443},
      {"[::1]:0x50", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 80},
      {"[::1]:0X0050", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 80},
      {"[::1]:65535", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 65535},
      {"[::1]:0xffff", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 65535},
      {"[::1]:0121", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 81},  // octal after a leading zero
      {"[::1]:0177777", "0000:0000:0000:0000:0000:0000:0000:0001", 0, 65535},
      // A scope is read in 32 bits and taken where no digit made it smaller.
      {"::1%9999999999", "0000:0000:0000:0000:0000:0000:0000:0001", 1410065407u, 0},
      {"::1%4772185884", "0000:0000:0000:0000:0000:0000:0000:0001", 477218588u, 0},
      {"::0:0:0:0:0:0:0", "0000:0000:0000:0000:0000:0000:0000:0000", 0, 0},  // Windows 11 takes it; 10 did not
  };
  for (const ParseCase& c : cases) {
    Ipv6Address address{};
    std::uint32_t scopeId = 7;
    std::uint16_t port = 7;
    ASSERT_EQ(RtlIpv6StringToAddressExA(c.text, &address, &scopeId, &port), kStatusSuccess) << c.text;
    EXPECT_EQ(LongText(address), c.address) << c.text;
    EXPECT_EQ(scopeId, c.scopeId) << c.text;
    const auto* portBytes = reinterpret_cast<const std::uint8_t*>(&port);
    EXPECT_EQ(portBytes[0] << 8 | portBytes[1], c.port) << c.text;
  }
}

// After a rejected text the address holds what Windows leaves there: the
// groups it had read, with "::" opened up once the address part had ended.
// "--" marks a byte left untouched; scope and port are never written.
struct RejectCase {
  const char* text;
  const char* address;
};

TEST(RtlIpv6StringToAddressExA, RejectsAndLeavesWhatWindowsLeaves) {
  const RejectCase cases[] = {
      {"", "----:----:----:----:----:----:----:----"},
      {"not-an-address", "----:----:----:----:----:----:----:----"},
      {" ::1", "----:----:----:----:----:----:----:----"},
      {":1::", "----:----:----:----:----:----:----:----"},
      {"12345::", "----:----:----:----:----:----:----:----"},
      {"1g", "----:----:----:----:----:----:----:----"},
      {"[[::1]]:1", "----:----:----:----:----:----:----:----"},
      // A group is written when its colon is read; the last one only if it completes the address.
      {"1:2:3", "0001:0002:----:----:----:----:----:----"},
      {"1:2:3:x", "0001:0002:0003:----:----:----:----:----"},
      {"1:2:3:4:5:6:7", "0001:0002:0003:0004:0005:0006:----:----"},
      {"1:0x2::", "0001:----:----:----:----:----:----:----"},
      // Rejected inside the groups: "::" is never opened up.
      {"1::2:x", "0001:0002:----:----:----:----:----:----"},
      {"1::12345", "0001:----:----:----:----:----:----:----"},
      {"::12345", "0000:----:----:----:----:----:----:----"},  // a leading "::" clears the first group
      // Rejected after the address part: the address is complete.
      {"[::1]:080", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"[3ffe:2a00:100:7031::1 ]:8080", "3FFE:2A00:0100:7031:0000:0000:0000:0001"},
      {"[ff01::8:800:200C:417A%4294967296]:8080", "FF01:0000:0000:0000:0008:0800:200C:417A"},
      {"::1%01", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"[::1%1]:0", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"[::1]:65536", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"[::1", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"::1]", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"::1 ", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"::x", "0000:0000:0000:0000:0000:0000:0000:0000"},
      {"1:::2", "0001:0000:0000:0000:0000:0000:0000:0000"},
      // The address part ends where the address is full or a second "::" starts.
      {"1111:2222:3333:4444:5555:6666::7777:8888", "1111:2222:3333:4444:5555:6666:0000:7777"},
      {"1::2::3", "0001:0000:0000:0000:0000:0000:0000:0002"},
      {"1:2:3:4:5:6:7:8:9", "0001:0002:0003:0004:0005:0006:0007:0008"},
      {"1:2:3:4:5:6:7:8::", "0001:0002:0003:0004:0005:0006:0007:0008"},
      {"1:2:3:4:5:6:7::8", "0001:0002:0003:0004:0005:0006:0007:0000"},
      {"1::2:3:4:5:6:7:", "0001:0000:0002:0003:0004:0005:0006:0007"},
      // A group's value is read as strtol reads base 16.
      {"::0x12345", "0000:0000:0000:0000:0000:0000:0000:2345"},
      {"::0x7ffe1234", "0000:0000:0000:0000:0000:0000:0000:1234"},
      {"::0x80001234", "0000:0000:0000:0000:0000:0000:0000:FFFF"},
      // No room for a dotted tail, or no decimal digits: a group before a point.
      {"1:2:3:4:5:6:7:1.2.3.4", "0001:0002:0003:0004:0005:0006:0007:0001"},
      {"1::2:3:4:5:6:1.2.3.4", "0001:0000:0002:0003:0004:0005:0006:0001"},
      {"::a.2.3.4", "0000:0000:0000:0000:0000:0000:0000:000A"},
      // A dotted part is written when its point is read; the last one only if it completes the address.
      {"1.2.3.4", "0102:03--:----:----:----:----:----:----"},
      {"::1.2", "0100:----:----:----:----:----:----:----"},
      {"1::1.2", "0001:01--:----:----:----:----:----:----"},
      {"::1.2.3.256", "0102:03--:----:----:----:----:----:----"},
      {"::1.2.3.1111", "0102:03--:----:----:----:----:----:----"},
      {"::1111.2.3.4", "0000:----:----:----:----:----:----:----"},
      {"1:2:3:4:5:1.2.3.4.", "0001:0002:0003:0004:0005:0102:0304:----"},
      {"::1.2.3.4.5", "0000:0000:0000:0000:0000:0000:0102:0304"},
      // The scope is rejected where a digit makes its 32-bit value smaller.
      {"::1%4294967296", "0000:0000:0000:0000:0000:0000:0000:0001"},
      {"::%4772185883", "0000:0000:0000:0000:0000:0000:0000:0000"},
  };
  constexpr std::uint8_t kUntouched = 0xEE;
  for (const RejectCase& c : cases) {
    Ipv6Address address;
    std::memset(address.bytes, kUntouched, sizeof address.bytes);
    std::uint32_t scopeId = 0xEEEEEEEE;
    std::uint16_t port = 0xEEEE;
    EXPECT_NE(RtlIpv6StringToAddressExA(c.text, &address, &scopeId, &port), kStatusSuccess) << c.text;
    std::string left = LongText(address);
    for (int i = 0; i < 16; ++i) {
      if (address.bytes[i] == kUntouched) left.replace(static_cast<std::size_t>(i / 2 * 5 + i % 2 * 2), 2, "--");
    }
    EXPECT_EQ(left, c.address) << c.text;
    EXPECT_EQ(scopeId, 0xEEEEEEEEu) << c.text;
    EXPECT_EQ(port, 0xEEEE) << c.text;
  }
}

}  // namespace
