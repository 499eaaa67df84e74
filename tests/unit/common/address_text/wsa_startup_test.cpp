// WSAStartup and WSACleanup held to what wsock32 answers: the project's own, or on Windows the system's.
#include <gtest/gtest.h>

#include <cstring>

#include "ipv4_text.h"

namespace {

// Windows' own numbers, which a caller compares with.
constexpr int kRefused = 10092;   // WSAVERNOTSUPPORTED
constexpr int kNoRecord = 10014;  // WSAEFAULT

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
    {0x0000, kRefused, 0x0202, 0, 0},  {0x0100, kRefused, 0x0202, 0, 0},  {0xFF00, kRefused, 0x0202, 0, 0},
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
    EXPECT_EQ(WSAStartup(row.requested, nullptr), row.status == 0 ? kNoRecord : kRefused) << row.requested;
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
