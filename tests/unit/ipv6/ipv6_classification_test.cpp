/*
 * Checks the printed classification of an IPv6 address and the loopback test beneath it. Each
 * row's text is parsed into a zeroed run record, printed through the console fixture, and the
 * captured output is compared whole with text built from the row. A change to the wording, the
 * line order or the CR LF endings therefore fails every row. The loopback test is also called
 * directly, on addresses set byte by byte.
 */
#include "ipv6_classification.h"

#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "ipv6_test_support.h"

namespace {

struct ClassificationCase {
  const char* address;
  // linkLocal holds only when the first two bytes are FE 80: febf::1 and fe81:: are expected to
  // answer No. lBit is the lowest bit of the first byte whatever the kind of address, so fbff::1
  // (FB) and ff02::1 (FF) have it set without being local unicast.
  bool loopback, localUnicast, linkLocal, lBit;
  // The three identifiers are cut from fixed places in every address, local or not: bytes 1 to 5,
  // 6 to 7 and 8 to 15. For fe80:1::1 the global one starts at the 80, giving 8000010000.
  const char* globalId;
  const char* subnetId;
  const char* interfaceId;
};

TEST(Ipv6Classification, KindsAndIdentifierFields) {
  const ClassificationCase cases[] = {
      {"::1", true, false, false, false, "0000000000", "0000", "0000000000000001"},
      {"::", false, false, false, false, "0000000000", "0000", "0000000000000000"},
      {"::2", false, false, false, false, "0000000000", "0000", "0000000000000002"},
      {"1::1", false, false, false, false, "0100000000", "0000", "0000000000000001"},
      {"::101", false, false, false, false, "0000000000", "0000", "0000000000000101"},
      {"::1:0:0:0:1", false, false, false, false, "0000000000", "0001", "0000000000000001"},
      {"2001:db8:85a3::8a2e:370:7334", false, false, false, false, "010DB885A3", "0000", "00008A2E03707334"},
      {"fd12:3456:789a:1::1", false, true, false, true, "123456789A", "0001", "0000000000000001"},
      {"fc00::1", false, true, false, false, "0000000000", "0000", "0000000000000001"},
      {"fbff::1", false, false, false, true, "FF00000000", "0000", "0000000000000001"},
      {"fe00::1", false, false, false, false, "0000000000", "0000", "0000000000000001"},
      {"fe80:1::1", false, false, true, false, "8000010000", "0000", "0000000000000001"},
      {"febf::1", false, false, false, false, "BF00000000", "0000", "0000000000000001"},
      {"fe81::", false, false, false, false, "8100000000", "0000", "0000000000000000"},
      {"ff02::1", false, false, false, true, "0200000000", "0000", "0000000000000001"},
      {"::ffff:192.0.2.1", false, false, false, false, "0000000000", "0000", "0000FFFFC0000201"},
  };
  for (const ClassificationCase& c : cases) {
    Ipv6RunValues run{};
    run.Address = ParseIpv6(c.address);
    const auto yesNo = [](bool answer) { return std::string(answer ? "Yes" : "No"); };
    // The loopback line is left out entirely when it does not apply, while the other six lines are
    // printed for every address.
    const std::string expected = std::string(c.loopback ? "This is a loopback address\r\n" : "") +
                                 "Is part of a Local Unicast Network:" + yesNo(c.localUnicast) + "\r\n" +
                                 "Is link-local address:" + yesNo(c.linkLocal) + "\r\n" +
                                 "Prefix L bit:" + yesNo(c.lBit) + "\r\n" + "GlobalID:$" + c.globalId + "\r\n" +
                                 "Subnet ID:$" + c.subnetId + "\r\n" + "Interface ID:$" + c.interfaceId + "\r\n";
    const ConsoleRun out = RunWithInput("", [&] { PrintIpv6Classification(run); });
    EXPECT_EQ(out.output, expected) << c.address;
  }
}

TEST(IsIpv6Loopback, OnlyTheLoopbackAddress) {
  // Sums that reach 1 only with the help of other bytes must not count.
  Ipv6Address a{};
  a.bytes[15] = 1;
  EXPECT_TRUE(IsIpv6Loopback(a));
  // The last byte alone does not decide: one other byte that is not zero rules the address out.
  a.bytes[0] = 0xFF;
  EXPECT_FALSE(IsIpv6Loopback(a));
  for (auto& b : a.bytes) b = 0xFF;
  a.bytes[15] = 1;
  EXPECT_FALSE(IsIpv6Loopback(a));
}

}  // namespace
