// The IPv6 formatter held to the Windows contract and to a plain reference:
// the project's own, or on Windows the system's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ipv6_test_support.h"

namespace {

TEST(RtlIpv6AddressToStringExA, FormatsAsWindowsDoesAndParsesBack) {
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
      {"1:0:0:1:0:0:1:1", "1::1:0:0:1:1"},     // of equal runs the first is shortened
      {"1:0:2:3:4:5:6:7", "1:0:2:3:4:5:6:7"},  // one zero group is never shortened
      {"2001:DB8::A", "2001:db8::a"},
      {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
  };
  for (const auto& [text, formatted] : cases) {
    const Ipv6Address address = ParseIpv6(text);
    EXPECT_EQ(FormatIpv6Short(address), formatted) << text;
    const Ipv6Address back = ParseIpv6(formatted);
    EXPECT_EQ(back, address) << formatted;
  }
}

// A slow reference in the manner of Go's netip: every group written, then the
// first longest run of two or more zero groups shortened.
std::string ReferenceText(const Ipv6Address& a) {
  unsigned g[8];
  for (int i = 0; i < 8; ++i) g[i] = unsigned{a.bytes[2 * i]} << 8 | a.bytes[2 * i + 1];
  const auto zeroBefore = [&](int n) { return std::all_of(g, g + n, [](unsigned v) { return v == 0; }); };
  // Windows' dotted tails: ISATAP, and IPv4-compatible, -mapped and -translated with a non-zero upper half.
  const bool dotted = ((g[4] == 0 || g[4] == 0x200) && g[5] == 0x5efe) ||
                      (g[6] != 0 && (zeroBefore(6) || (zeroBefore(5) && g[5] == 0xffff) ||
                                     (zeroBefore(4) && g[4] == 0xffff && g[5] == 0)));
  const int groups = dotted ? 6 : 8;
  std::vector<std::string> parts;
  for (int i = 0; i < groups; ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", g[i]);
    parts.push_back(hex);
  }
  int runStart = -1;
  int runLength = 1;
  for (int i = 0; i < groups; ++i) {
    int length = 0;
    while (i + length < groups && g[i + length] == 0) ++length;
    if (length > runLength) runStart = i, runLength = length;
  }
  const auto join = [&](int from, int to) {
    std::string text;
    for (int i = from; i < to; ++i) {
      if (i > from) text += ':';
      text += parts[static_cast<std::size_t>(i)];
    }
    return text;
  };
  std::string text = join(0, runStart < 0 ? groups : runStart);
  if (runStart >= 0) {
    text += "::";
    text += join(runStart + runLength, groups);
  }
  if (dotted) {
    if (text.empty() || text.back() != ':') text += ':';
    for (int i = 12; i < 16; ++i) {
      if (i > 12) text += '.';
      text += std::to_string(a.bytes[i]);
    }
  }
  return text;
}

Ipv6Address FromGroups(const unsigned (&groups)[8]) {
  Ipv6Address a{};
  for (int i = 0; i < 8; ++i) {
    a.bytes[2 * i] = static_cast<std::uint8_t>(groups[i] >> 8);
    a.bytes[2 * i + 1] = static_cast<std::uint8_t>(groups[i]);
  }
  return a;
}

void ExpectLikeTheReference(const Ipv6Address& address) {
  const std::string text = FormatIpv6Short(address);
  EXPECT_EQ(text, ReferenceText(address)) << LongText(address);
  EXPECT_EQ(ParseIpv6(text), address) << text;
}

// Every choice of zero groups, with one-digit and four-digit values elsewhere.
TEST(RtlIpv6AddressToStringExA, EveryZeroPatternAsTheReferenceWritesIt) {
  for (unsigned zeros = 0; zeros < 256; ++zeros) {
    for (const unsigned wide : {0u, 0xab00u}) {
      unsigned groups[8];
      for (int i = 0; i < 8; ++i) groups[i] = (zeros >> i & 1) != 0 ? 0 : wide + static_cast<unsigned>(i) + 1;
      ExpectLikeTheReference(FromGroups(groups));
    }
  }
}

// The shapes that may end in a dotted tail, with tails on either side of each rule.
TEST(RtlIpv6AddressToStringExA, DottedTailShapesAsTheReferenceWritesThem) {
  const unsigned heads[][6] = {
      {0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 0, 0xffff},      {0, 0, 0, 0, 0xffff, 0},     {0, 0, 0, 0, 0, 0x5efe},
      {0, 0, 0, 0, 0x200, 0x5efe}, {0xfe80, 0, 0, 0, 0, 0x5efe}, {1, 0, 0, 2, 0x200, 0x5efe}, {0, 0, 0, 1, 0, 0xffff},
      {1, 0, 0, 0, 0xffff, 0},     {0, 0, 0, 0, 0x100, 0x5efe},  {0, 0, 0, 0, 0, 0xfffe},     {0, 0, 0, 0, 0xffff, 1},
      {0, 0, 0, 1, 0xffff, 0},
  };
  const unsigned tails[][2] = {{0, 0}, {0, 1}, {1, 0}, {0x0102, 0x0304}, {0xffff, 0xffff}, {0, 0xffff}};
  for (const auto& head : heads) {
    for (const auto& tail : tails) {
      const unsigned groups[8] = {head[0], head[1], head[2], head[3], head[4], head[5], tail[0], tail[1]};
      ExpectLikeTheReference(FromGroups(groups));
    }
  }
}

struct ScopeAndPortRow {
  const char* address;
  std::uint32_t scopeId;
  std::uint16_t port;  // as a number
  const char* text;
};

// The length comes back with the terminating zero counted; a buffer of
// exactly that length takes the text, one a byte shorter none of it.
TEST(RtlIpv6AddressToStringExA, FormatsScopeAndPortAndReportsTheLength) {
  const ScopeAndPortRow rows[] = {
      {"fe80::1", 0, 0, "fe80::1"},
      {"fe80::1", 12, 443, "[fe80::1%12]:443"},
      {"fe80::1", 12, 0, "fe80::1%12"},
      {"::1", 0, 1, "[::1]:1"},
      // The longest text there is: the widest groups, a dotted tail, the largest scope and port.
      {"ffff:ffff:ffff:ffff:200:5efe:255.255.255.255", 4294967295u, 65535,
       "[ffff:ffff:ffff:ffff:200:5efe:255.255.255.255%4294967295]:65535"},
  };
  for (const ScopeAndPortRow& row : rows) {
    const Ipv6Address address = ParseIpv6(row.address);
    const std::uint8_t portBytes[2] = {static_cast<std::uint8_t>(row.port >> 8), static_cast<std::uint8_t>(row.port)};
    std::uint16_t port = 0;
    std::memcpy(&port, portBytes, 2);
    const auto needed = static_cast<std::uint32_t>(std::strlen(row.text) + 1);
    char text[256];
    std::uint32_t length = needed;
    EXPECT_EQ(RtlIpv6AddressToStringExA(&address, row.scopeId, port, text, &length), kStatusSuccess) << row.text;
    EXPECT_STREQ(text, row.text);
    EXPECT_EQ(length, needed) << row.text;
    length = needed - 1;
    EXPECT_NE(RtlIpv6AddressToStringExA(&address, row.scopeId, port, text, &length), kStatusSuccess) << row.text;
    EXPECT_EQ(length, needed) << row.text;
  }
}

}  // namespace
