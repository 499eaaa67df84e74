// The dialogue's passes run end to end (tests/e2e); here its answer test.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "ipv4_run.h"

namespace {

TEST(IsYesAnswer, AnyYBeforeTheFirstNul) {
  for (const char* yes : {"yes", "y", "Yes", "YES", "okay", "Maybe", "any", " y "}) {
    EXPECT_TRUE(IsYesAnswer(yes)) << yes;
  }
  for (const char* no : {"no", "n", "nope", "oui", "", "\xd9", "\xf9"}) {
    EXPECT_FALSE(IsYesAnswer(no)) << no;
  }
  EXPECT_FALSE(IsYesAnswer(std::string("no\0yes", 6)));
}

std::uint16_t gVersionRequested;

int ADDRESS_TEXT_CALL RecordingStartup(std::uint16_t versionRequested, WsaData*) {
  gVersionRequested = versionRequested;
  return 1;  // refused, so that the run ends at once
}

TEST(RunMorlet, AsksForSockets11AndEndsWhenRefused) {
  const ConsoleRun run = RunWithInput("", [] { RunMorlet(RecordingStartup); });
  EXPECT_EQ(gVersionRequested, 0x0101);
  EXPECT_EQ(run.output, "Error initializing winsock\r\n");
  EXPECT_EQ(run.exitCode, 1);
}

// The run cleans up the sockets once at its end: a further clean-up finds
// nothing started (SOCKET_ERROR), the system's as the project's.
TEST(RunMorlet, CleansUpItsStartupAtTheEnd) {
  const ConsoleRun run = RunWithInput("192.168.1.77\r\n24\r\nno\r\n", [] { RunMorlet(WSAStartup); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(WSACleanup(), -1);
}

}  // namespace
