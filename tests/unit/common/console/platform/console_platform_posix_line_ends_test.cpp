// The Linux seam's line ends on their own; ReadLine's tests run lines through them.
#include "console_platform_posix_line_ends.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(DeliverWithWindowsLineEnds, KeepsACarriageReturnAcrossReadsAndFitsAnyRoom) {
  PendingInput pending{};
  std::uint8_t buffer[4];
  const auto deliver = [&](const std::string& bytes, std::uint32_t room) {
    std::memcpy(pending.bytes, bytes.data(), bytes.size());
    pending.position = 0;
    pending.count = static_cast<std::uint32_t>(bytes.size());
    std::string out;
    while (pending.position < pending.count) {
      const std::uint32_t got = DeliverWithWindowsLineEnds(pending, buffer, room);
      EXPECT_GT(got, 0u);
      EXPECT_LE(got, room);
      out.append(reinterpret_cast<const char*>(buffer), got);
    }
    return out;
  };
  EXPECT_EQ(deliver("ab\r", 4), "ab\r");
  EXPECT_EQ(deliver("\ncd", 4), "\ncd");  // the LF of the CR that ended the last read
  EXPECT_EQ(deliver("\n", 4), "\r\n");
  EXPECT_EQ(deliver("x\n\n", 1), "x\r\n\r\n");    // room for one byte at a time
  EXPECT_EQ(deliver("abc\n", 4), "abc\r\n");      // the CR fills the room, the LF comes next
  EXPECT_EQ(deliver("abc\n", 3), "abc\r\n");      // the bytes before it fill the room exactly
  EXPECT_EQ(deliver("ab\r\ncd", 3), "ab\r\ncd");  // a CR ends one delivery, its LF starts the next
  EXPECT_EQ(deliver("\r\n\n\r\r\n", 2), "\r\n\r\n\r\r\n");
  EXPECT_EQ(deliver(std::string(4, '\n'), 4), "\r\n\r\n\r\n\r\n");
}

}  // namespace
