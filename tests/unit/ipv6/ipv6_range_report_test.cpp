/*
 * Checks the five-line range report from address text and prefix length to printed output.
 * PrepareIpv6Report must run first, since it fills the run record that PrintIpv6RangeReport then
 * prints. The rows cover prefixes on both sides of the host count's overflow, a negative prefix,
 * and wildcards whose short form would be dotted. The choice between the short and long wildcard
 * is also tested by itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console_fixture.h"
#include "ipv6_range_report.h"
#include "ipv6_run.h"
#include "ipv6_run_values.h"

namespace {

struct ReportCase {
  const char* address;
  std::int32_t prefixLength;
  const char* mask;
  const char* wildcard;
  const char* start;
  const char* end;
  // Expected as text because a count too large for a signed 64-bit number is printed as a word.
  // The count is the wildcard's value, so /120 gives 255, not 256, and /128 gives 0.
  const char* hosts;
};

std::string RangeReportOf(const char* address, std::int32_t prefixLength) {
  Ipv6RunValues run{};
  // The text is passed as a pointer and a length without the terminating zero, and the characters
  // stay owned by the caller.
  run.AddressText = {address, std::strlen(address)};
  PrepareIpv6Report(run, prefixLength);
  return RunWithInput("", [&] { PrintIpv6RangeReport(run); }).output;
}

TEST(PrintIpv6RangeReport, FiveLinesWithTheLongWildcardWhereItIsDotted) {
  const ReportCase cases[] = {
      {"2001:db8:85a3::8a2e:370:7334", 64, "ffff:ffff:ffff:ffff::", "::ffff:ffff:ffff:ffff",
       "2001:db8:85a3::", "2001:db8:85a3:0:ffff:ffff:ffff:ffff", "Overflow"},
      {"fd12:3456:789a:1::1", 48, "ffff:ffff:ffff::", "::ffff:ffff:ffff:ffff:ffff",
       "fd12:3456:789a::", "fd12:3456:789a:ffff:ffff:ffff:ffff:ffff", "Overflow"},
      {"2001:db8::1", 65, "ffff:ffff:ffff:ffff:8000::", "::7fff:ffff:ffff:ffff",
       "2001:db8::", "2001:db8::7fff:ffff:ffff:ffff", "9223372036854775807"},
      {"2001:db8::1", 80, "ffff:ffff:ffff:ffff:ffff::", "0000:0000:0000:0000:0000:FFFF:FFFF:FFFF",
       "2001:db8::", "2001:db8::ffff:ffff:ffff", "281474976710655"},
      // ::ffff:ffff is written ::255.255.255.255, so it too shows the long form.
      {"2001:db8::1", 96, "ffff:ffff:ffff:ffff:ffff:ffff::", "0000:0000:0000:0000:0000:0000:FFFF:FFFF",
       "2001:db8::", "2001:db8::ffff:ffff", "4294967295"},
      {"::ffff:192.0.2.1", 120, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ff00", "::ff", "::ffff:192.0.2.0",
       "::ffff:192.0.2.255", "255"},
      {"2001:db8::7", 127, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe", "::1", "2001:db8::6", "2001:db8::7", "1"},
      {"::1", 128, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "::", "::1", "::1", "0"},
      {"2001:db8::1", -5, "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
       "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Overflow"},
  };
  for (const ReportCase& c : cases) {
    const std::string expected = std::string("Subnet Mask: ") + c.mask + "\r\nWildcard Mask: " + c.wildcard +
                                 "\r\nStarting Address: " + c.start + "\r\nEnding Address: " + c.end +
                                 "\r\nMax. Hosts: " + c.hosts + "\r\n";
    EXPECT_EQ(RangeReportOf(c.address, c.prefixLength), expected) << c.address << "/" << c.prefixLength;
  }
}

TEST(MakeWildcardMaskText, SwitchesOnAFullStopAnywhere) {
  Ipv6Address wildcard{};
  wildcard.bytes[15] = 1;
  char text[kIpv6TextSize];
  MakeWildcardMaskText("::1", wildcard, text);
  EXPECT_STREQ(text, "::1");
  // The same wildcard bytes now give the long form, so the choice rests on the short text handed
  // in, not on the address.
  MakeWildcardMaskText("::0.0.0.1", wildcard, text);
  EXPECT_STREQ(text, "0000:0000:0000:0000:0000:0000:0000:0001");
}

}  // namespace
