/*
 * Checks the ways an address is written out: long form, short form, literal host name and the
 * printed block that joins them. The formatting helpers are tested first on their own, then
 * PrintIpv6TextForms is run on a record filled by hand. That record needs the short text set
 * beforehand as well as the binary address.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console_fixture.h"
#include "ipv6_test_support.h"
#include "ipv6_text_forms.h"

namespace {

TEST(HexByte, TwoUpperCaseDigits) {
  EXPECT_EQ(AsText(HexByte(0x0D)), "0D");
  EXPECT_EQ(AsText(HexByte(0x00)), "00");
  EXPECT_EQ(AsText(HexByte(0xFF)), "FF");
  EXPECT_EQ(AsText(HexByte(0xA7)), "A7");
}

TEST(FormatIpv6Long, NothingShortened) {
  EXPECT_EQ(LongText(ParseIpv6("2001:db8:85a3::8a2e:370:7334")), "2001:0DB8:85A3:0000:0000:8A2E:0370:7334");
  EXPECT_EQ(LongText(ParseIpv6("::ffff:192.0.2.1")), "0000:0000:0000:0000:0000:FFFF:C000:0201");
  EXPECT_EQ(LongText(Ipv6Address{}), "0000:0000:0000:0000:0000:0000:0000:0000");
  Ipv6Address allOnes;
  for (auto& b : allOnes.bytes) b = 0xFF;
  EXPECT_EQ(LongText(allOnes), "FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF:FFFF");
}

std::string LiteralName(const char* shortText) {
  char name[kLiteralNameSize];
  // The formatter returns the number of characters written, which sets the string's length. A
  // wrong count would therefore show up as missing or extra characters.
  return std::string(name, FormatIpv6LiteralName(shortText, name));
}

// Only colons change: the dots of an embedded IPv4 part and the case of the letters are kept, and
// "::" becomes two hyphens.
TEST(FormatIpv6LiteralName, EveryColonBecomesAHyphen) {
  EXPECT_EQ(LiteralName("2001:db8:85a3::8a2e:370:7334"), "2001-db8-85a3--8a2e-370-7334.ipv6-literal.net");
  EXPECT_EQ(LiteralName("::"), "--.ipv6-literal.net");
  EXPECT_EQ(LiteralName("::ffff:192.0.2.1"), "--ffff-192.0.2.1.ipv6-literal.net");
  EXPECT_EQ(LiteralName("FE80::A"), "FE80--A.ipv6-literal.net");
}

// TextLength is set to the buffer's size before each conversion, whatever the
// one before left in it: a short text leaves its own length there.
TEST(ConvertIpv6ToText, TakesTheWholeBufferWhateverTextLengthHeld) {
  Ipv6RunValues run{};
  ConvertIpv6ToText(run, ParseIpv6("::1"), run.maskText);
  EXPECT_STREQ(run.maskText, "::1");
  // This text needs 28 characters, far more than the 3 of the first one, so a length left over
  // from that call would be too small for it.
  ConvertIpv6ToText(run, ParseIpv6("2001:db8:85a3::8a2e:370:7334"), run.shortAddressText);
  EXPECT_STREQ(run.shortAddressText, "2001:db8:85a3::8a2e:370:7334");
}

TEST(PortNumber, ReadsNetworkByteOrder) {
  const std::uint8_t bytes[2] = {0x1F, 0x90};
  std::uint16_t port = 0;
  // Copying the bytes keeps their order in memory on any host, as a port taken from the network
  // would have. Read high byte first, 0x1F90 is 8080.
  std::memcpy(&port, bytes, 2);
  EXPECT_EQ(PortNumber(port), 8080);
}

TEST(PrintIpv6TextForms, FiveLinesWithScopeAndPortOnTheirOwnLines) {
  Ipv6RunValues run{};
  run.Address = ParseIpv6("fe80::1");
  std::strcpy(run.shortAddressText, "fe80::1");
  // The largest scope shows that it is printed as unsigned: a signed 32-bit print would give -1.
  run.ScopeId = 4294967295u;
  const std::uint8_t port[2] = {0xFF, 0xFF};
  // Both bytes are equal, so this port reads as 65535 in either byte order. The order itself is
  // covered by the PortNumber test.
  std::memcpy(&run.Port, port, 2);
  const ConsoleRun out = RunWithInput("", [&] { PrintIpv6TextForms(run); });
  EXPECT_EQ(out.output,
            "IPv6 Address(short): fe80::1\r\n"
            "IPv6 Address(long): FE80:0000:0000:0000:0000:0000:0000:0001\r\n"
            "ScopeID:4294967295\r\n"
            "Port:65535\r\n"
            "Microsoft Address: fe80--1.ipv6-literal.net\r\n");
}

}  // namespace
