#include "ipv6_range_report.h"

#include <cstring>

#include "console.h"
#include "ipv6_range.h"
#include "ipv6_text_forms.h"

namespace {

void WriteAddressLine(std::string_view label, const char* text) {
  WriteText(label);
  WriteText(text);
  EndLine();
}

}  // namespace

std::string WildcardMaskTextOf(const char* wildcardText, const Ipv6Address& wildcard) {
  if (std::strchr(wildcardText, '.') == nullptr) return wildcardText;
  return FormatIpv6Long(wildcard);
}

void PrintIpv6RangeReport(Ipv6RunValues& run) {
  ConvertIpv6ToText(run, run.Wildcard, run.wildcardText);
  WriteAddressLine("Subnet Mask: ", run.maskText);
  run.WildcardMaskText = WildcardMaskTextOf(run.wildcardText, run.Wildcard);
  WriteAddressLine("Wildcard Mask: ", run.WildcardMaskText.c_str());
  ConvertIpv6ToText(run, run.StartAddress, run.startAddressText);
  WriteAddressLine("Starting Address: ", run.startAddressText);
  ConvertIpv6ToText(run, run.EndAddress, run.endAddressText);
  WriteAddressLine("Ending Address: ", run.endAddressText);
  run.HostCount = Ipv6HostCount(run.Wildcard);
  if (run.HostCount < 0) {
    WriteLine("Max. Hosts: Overflow");
    return;
  }
  WriteText("Max. Hosts: ");
  WriteDecimal(run.HostCount);
  EndLine();
}
