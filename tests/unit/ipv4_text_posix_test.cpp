// The project's own inet_addr and inet_ntoa, held to the Windows contract.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "ipv4_test_support.h"

namespace {

Ipv4Address InetAddr(const char* text) { return std::bit_cast<Ipv4Address>(inet_addr(text)); }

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

TEST(InetNtoa, NoLeadingZerosAndParsesBack) {
  for (const char* text : {"0.0.0.0", "255.255.255.255", "10.0.100.9", "1.22.133.4"}) {
    EXPECT_STREQ(inet_ntoa(InetAddr(text)), text);
  }
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::string digits = std::to_string(b);
    EXPECT_EQ(inet_ntoa(Ipv4Address{{byte, 0, byte, 7}}), digits + ".0." + digits + ".7");
  }
}

// Version words have the major version in the low byte. As wsock32 does, a
// 1.x request is granted at most 1.1, a later one at most 2.2; a refused one
// (major version 0) still learns of 2.2. Only a version 1 caller gets limits.
struct StartupRow {
  std::uint16_t requested;
  int status;
  std::uint16_t version;
  std::uint16_t maxSockets;
  std::uint16_t maxUdpDatagram;
};

constexpr StartupRow kStartupRows[] = {
    {0x0000, 10092, 0x0202, 0, 0},     {0x0100, 10092, 0x0202, 0, 0},     {0xFF00, 10092, 0x0202, 0, 0},
    {0x0001, 0, 0x0001, 32767, 65467}, {0x0101, 0, 0x0101, 32767, 65467}, {0x0201, 0, 0x0101, 32767, 65467},
    {0xFF01, 0, 0x0101, 32767, 65467}, {0x0002, 0, 0x0002, 0, 0},         {0x0102, 0, 0x0102, 0, 0},
    {0x0202, 0, 0x0202, 0, 0},         {0x0302, 0, 0x0202, 0, 0},         {0x0003, 0, 0x0202, 0, 0},
    {0x00FF, 0, 0x0202, 0, 0},
};

// The record as wsock32 leaves it: every byte not written keeps the sentinel,
// the vendor pointer and the bytes after each text's terminating zero too.
WsaData RecordAfter(const StartupRow& row) {
  WsaData record;
  std::memset(&record, 0x55, sizeof record);
  record.wVersion = row.version;
  record.wHighVersion = 0x0202;
  record.iMaxSockets = row.maxSockets;
  record.iMaxUdpDg = row.maxUdpDatagram;
  std::memcpy(record.szDescription, "WinSock 2.0", 12);
  std::memcpy(record.szSystemStatus, "Running", 8);
  return record;
}

TEST(WsaStartup, WritesTheRecordAsWsock32Does) {
  for (const StartupRow& row : kStartupRows) {
    WsaData record;
    std::memset(&record, 0x55, sizeof record);
    EXPECT_EQ(WSAStartup(row.requested, &record), row.status) << row.requested;
    const WsaData want = RecordAfter(row);
    EXPECT_EQ(std::memcmp(&record, &want, sizeof record), 0) << row.requested;
    if (row.status == 0) {
      EXPECT_EQ(WSACleanup(), 0) << row.requested;
    }
  }
  EXPECT_EQ(WSACleanup(), -1);  // a refused start-up leaves nothing to clean up: SOCKET_ERROR
}

// Without a record, the version is judged first.
TEST(WsaStartup, WithoutARecord) {
  for (const StartupRow& row : kStartupRows) {
    EXPECT_EQ(WSAStartup(row.requested, nullptr), row.status == 0 ? 10014 : 10092) << row.requested;  // WSAEFAULT
  }
  EXPECT_EQ(WSACleanup(), -1);
}

TEST(WsaStartup, EachStartupPairsWithOneCleanup) {
  WsaData record;
  ASSERT_EQ(WSAStartup(0x0101, &record), 0);
  ASSERT_EQ(WSAStartup(0x0202, &record), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), -1);
}

}  // namespace
