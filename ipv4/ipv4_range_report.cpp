#include "ipv4_range_report.h"

#include "console.h"

namespace {

// Each line's address is converted just before the line is written: the
// text of inet_ntoa lasts only until its next call.
void WriteAddressLine(std::string_view label, Ipv4Address address) {
  WriteText(label);
  WriteText(inet_ntoa(address));
  EndLine();
}

}  // namespace

void PrintIpv4RangeReport(const Ipv4Range& range) {
  WriteAddressLine("Subnet Mask:", range.Mask);
  WriteAddressLine("Wildcard Mask:", range.Wildcard);
  WriteAddressLine("Starting Address:", range.StartAddress);
  WriteAddressLine("Ending Address:", range.EndAddress);
  WriteText("Max. Hosts:");
  WriteDecimal(range.HostCount);
  EndLine();
}
