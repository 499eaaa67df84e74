// inet_addr held to the Windows contract: the project's own, or on Windows the system's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ipv4_test_support.h"

namespace {

TEST(InetAddr, AcceptsTheClassicForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"192.168.1.77", "192.168.1.77"},
      {"1.2.3", "1.2.0.3"},  // the last part fills the remaining bytes
      {"1.2.65535", "1.2.255.255"},
      {"1.16777215", "1.255.255.255"},
      {"280", "0.0.1.24"},
      {"4294967295", "255.255.255.255"},
      {"0x7f.1", "127.0.0.1"},
      {"010.0.0.1", "8.0.0.1"},
      {"0377.0.0.1", "255.0.0.1"},
      {"00000000001", "0.0.0.1"},
      {"0X1F.0x1f.037.31", "31.31.31.31"},
      {"1.2.3.4 xyz", "1.2.3.4"},  // text after a blank is ignored
      {"1.2.3.4\tx", "1.2.3.4"},
      {"1.2.3.4\nx", "1.2.3.4"},  // every blank from tab to CR ends the text
      {"1.2.3.4\vx", "1.2.3.4"},
      {"1.2.3.4\fx", "1.2.3.4"},
      {"1.2.3.4\rx", "1.2.3.4"},
      {"1 ", "0.0.0.1"},
      {" ", "0.0.0.0"},  // a single blank, as Windows documents
      {"0", "0.0.0.0"},
      // The last digit of each range: decimal, octal and both hexadecimal cases.
      {"9", "0.0.0.9"},
      {"07", "0.0.0.7"},
      {"0x9", "0.0.0.9"},
      {"0xa", "0.0.0.10"},
      {"0xf", "0.0.0.15"},
      {"0xA", "0.0.0.10"},
      {"0xF", "0.0.0.15"},
  };
  for (const auto& [text, dotted] : cases) EXPECT_EQ(Dotted(InetAddr(text)), dotted) << text;
}

TEST(InetAddr, RejectsWithAllOnes) {
  for (const char* text : {"", "  ", "\t", " 1.2.3.4", "1.2.3.4x", "256.1.1.1", "1.256.1.1", "1.2.65536", "1.16777216",
                           "4294967296", "0x", "0x.1.2.3", "08", "0400.0.0.1", "1..2", "1.2.3.4.", "1.2.3.4.5",
                           ".1.2.3", "0x100000000", "99999999999", "0xg", "1e3", "-1", "+1", "not-an-address", "1. 2",
                           // The byte just past each digit range, on either side.
                           "1/", "1:", "1;", "1@", "1[", "1`", "/1", ":1", "01/", "018", "019", "0x1/", "0x1:", "0x1@",
                           "0x1G", "0x1`", "0x1g", "0x1[", "0x/", "0x:", "1.2:", "1.2.3.4:",
                           // Bytes above 127 are neither digits nor blanks, whatever the signedness of char.
                           "\x80", "1\xff", "1.2.3.4\xe9", "0x1\xe9", "07\xb7"}) {
    EXPECT_EQ(inet_addr(text), kInetAddrNone) << '"' << text << '"';
  }
  EXPECT_EQ(inet_addr(nullptr), kInetAddrNone);
}

}  // namespace
