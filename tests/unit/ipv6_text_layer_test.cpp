// The project's own IPv6 text layer, held to the Windows contract.
#include <gtest/gtest.h>

#include <cstring>

#include "ipv6_test_support.h"

namespace {

// One text the parser must accept, with the three values it must yield. The port is held as a
// plain number, so it has to be compared with the parsed port byte by byte.
struct ParseCase {
  const char* text;
  const char* address;  // in the long form of the report
  std::uint32_t scopeId;
  std::uint16_t port;  // as a number
};

// Works straight from the bytes, high half first, so the parser is judged without help from the
// layer's own formatter. Nothing is shortened: bytes FE 80 always give "FE80", and the result has
// 39 characters.
std::string LongForm(const Ipv6Address& a) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += kDigits[a.bytes[i] >> 4];
    text += kDigits[a.bytes[i] & 15];
    // A colon follows each second byte except the last, which gives seven colons between eight
    // groups.
    if (i % 2 == 1 && i < 15) text += ':';
  }
  return text;
}

TEST(Ipv6TextLayer, AcceptsEveryFormOfTheContract) {
  // The numeral rules differ by place. In the dotted part 010 is decimal ten, hence the final 0A,
  // while in a port 0121 is octal: 64 + 16 + 1 = 81.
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
  };
  for (const ParseCase& c : cases) {
    Ipv6Address address{};
    // No case expects 7, so a text without a scope or port passes only if the parser itself writes
    // the zeros.
    std::uint32_t scopeId = 7;
    std::uint16_t port = 7;
    ASSERT_EQ(RtlIpv6StringToAddressExA(c.text, &address, &scopeId, &port), kStatusSuccess) << c.text;
    EXPECT_EQ(LongForm(address), c.address) << c.text;
    EXPECT_EQ(scopeId, c.scopeId) << c.text;
    // The port comes back with its high byte first in memory, whatever the host's own order.
    // Reading it as bytes keeps the check portable: 01 BB gives 1 * 256 + 187 = 443.
    const auto* portBytes = reinterpret_cast<const std::uint8_t*>(&port);
    EXPECT_EQ(portBytes[0] << 8 | portBytes[1], c.port) << c.text;
  }
}

TEST(Ipv6TextLayer, RejectsAndLeavesTheOutputsAsTheyWere) {
  // Many entries sit one step past an accepted form: octal 0200000 is 65536, one more than
  // 0177777, and 4294967296 is one more than the largest 32-bit scope. A port of 0 is refused when
  // written out, although a missing port is reported as 0.
  for (const char* text : {"",
                           "not-an-address",
                           " ::1",
                           "::1 ",
                           "::1%",
                           "::1%04",
                           "::1%0x10",
                           "::1%4294967296",
                           "::1.2.3.0010",
                           "::1.2.3.256",
                           "::1.2.3",
                           "::1.2.3.4.5",
                           "1.2.3.4",
                           "[::1]:0",
                           "[::1]:080",
                           "[::1]:00",
                           "[::1]:0200000",
                           "[::1]:",
                           "[::1]:65536",
                           "[::1]:0x10000",
                           "[::1]:0x",
                           "[::1",
                           "::1]",
                           "[::1]x",
                           "::1:",
                           ":1::",
                           "1:",
                           ":::",
                           "1::2::3",
                           "00001::",
                           "::01234",
                           "1:2:3:4:5:6:7:8::",
                           "1:2:3:4:5:6:7:1.2.3.4",
                           "1:2:3:4:5:6:7",
                           "[fe80::1]%12",
                           "::1%3:80",
                           "::1.2.3.4:5",
                           "::g",
                           "::1x"}) {
    Ipv6Address address;
    // The pattern makes a partial write visible. In "1::2::3" the fault shows only at the second
    // "::", after valid groups have been read, and even then no byte may change.
    std::memset(address.bytes, 0xAA, sizeof address.bytes);
    std::uint32_t scopeId = 0xAAAAAAAA;
    std::uint16_t port = 0xAAAA;
    // Only failure is required here; the particular status code is left open.
    EXPECT_NE(RtlIpv6StringToAddressExA(text, &address, &scopeId, &port), kStatusSuccess) << text;
    for (const std::uint8_t b : address.bytes) ASSERT_EQ(b, 0xAA) << text;
    EXPECT_EQ(scopeId, 0xAAAAAAAAu) << text;
    EXPECT_EQ(port, 0xAAAA) << text;
  }
}

TEST(Ipv6TextLayer, FormatsAsWindowsDoesAndParsesBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"::ffff:0:0", "::ffff:0:0"},
      {"::ffff:0:1.2.3.4", "::ffff:0:1.2.3.4"},
      {"::0.0.1.0", "::100"},
      {"::1:2", "::0.1.0.2"},
      {"::1", "::1"},
      {"::", "::"},
      {"2001:db8::5efe:102:304", "2001:db8::5efe:1.2.3.4"},
      {"fe80::200:5efe:1.2.3.4", "fe80::200:5efe:1.2.3.4"},
      {"1:2:3:4:0:5efe:1.2.3.4", "1:2:3:4:0:5efe:1.2.3.4"},
      {"::ffff:0.0.0.1", "::ffff:0:1"},
      {"::ffff:ffff:ffff", "::ffff:255.255.255.255"},
      {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
      {"1:0:0:0:2:0:0:3", "1::2:0:0:3"},
      {"1:0:0:1:0:0:0:1", "1:0:0:1::1"},
      {"1:0:2:3:4:5:6:7", "1:0:2:3:4:5:6:7"},  // one zero group is never shortened
      {"2001:DB8::A", "2001:db8::a"},
      {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
  };
  for (const auto& [text, formatted] : cases) {
    const Ipv6Address address = ParseIpv6(text);
    EXPECT_EQ(FormatIpv6Short(address), formatted) << text;
    const Ipv6Address back = ParseIpv6(formatted);
    EXPECT_EQ(std::memcmp(back.bytes, address.bytes, 16), 0) << formatted;
  }
}

TEST(Ipv6TextLayer, FormatsScopeAndPortAndReportsTheLength) {
  const Ipv6Address address = ParseIpv6("fe80::1");
  // The formatter takes the port high byte first in memory, so 443 is laid down as 01 BB and
  // copied, which holds on any host.
  const std::uint8_t portBytes[2] = {0x01, 0xBB};
  std::uint16_t port = 0;
  std::memcpy(&port, portBytes, 2);
  char text[64];
  // The length goes in as the buffer's capacity and comes out as the characters needed, closing
  // zero included. It must be set again before each call.
  std::uint32_t length = sizeof text;
  EXPECT_EQ(RtlIpv6AddressToStringExA(&address, 12, port, text, &length), kStatusSuccess);
  EXPECT_STREQ(text, "[fe80::1%12]:443");
  // Sixteen characters and the closing zero.
  EXPECT_EQ(length, 17u);
  length = 8;  // "fe80::1" and its zero just fit
  EXPECT_EQ(RtlIpv6AddressToStringExA(&address, 0, 0, text, &length), kStatusSuccess);
  EXPECT_EQ(length, 8u);
  // One short of the need: the call must fail yet still report 8, so a caller can learn the size
  // to provide.
  length = 7;
  EXPECT_NE(RtlIpv6AddressToStringExA(&address, 0, 0, text, &length), kStatusSuccess);
  EXPECT_EQ(length, 8u);
}

}  // namespace
