/*
 * Compares the whole printed IPv4 report, CRLF line ends included, with fixed text.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "ipv4_range_report.h"
#include "ipv4_test_support.h"

namespace {

TEST(PrintIpv4RangeReport, FiveLinesLabelThenValue) {
  const Ipv4Range range = ComputeIpv4Range(ParseIpv4Text("not-an-address"), Ipv4PrefixMask(24));
  const ConsoleRun run = RunWithInput("", [&] { PrintIpv4RangeReport(range); });
  EXPECT_EQ(run.output,
            "Subnet Mask:255.255.255.0\r\nWildcard Mask:0.0.0.255\r\nStarting Address:255.255.255.0\r\n"
            "Ending Address:255.255.255.255\r\nMax. Hosts:255\r\n");
}

}  // namespace
