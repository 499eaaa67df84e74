// inet_ntoa held to the Windows contract: the project's own, or on Windows the system's.
#include <gtest/gtest.h>

#include <string>

#include "ipv4_test_support.h"

namespace {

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

}  // namespace
