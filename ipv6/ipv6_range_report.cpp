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

void MakeWildcardMaskText(const char* wildcardText, const Ipv6Address& wildcard, char (&text)[kIpv6TextSize]) {
  if (std::strchr(wildcardText, '.') == nullptr) {
    std::memcpy(text, wildcardText, std::strlen(wildcardText) + 1);
    return;
  }
  const Ipv6LongText longText = FormatIpv6Long(wildcard);
  std::memcpy(text, longText.data(), longText.size());
  text[longText.size()] = '\0';
}

void PrepareIpv6RangeReport(Ipv6RunValues& run) {
  ConvertIpv6ToText(run, run.Wildcard, run.wildcardText);
  MakeWildcardMaskText(run.wildcardText, run.Wildcard, run.WildcardMaskText);
  ConvertIpv6ToText(run, run.StartAddress, run.startAddressText);
  ConvertIpv6ToText(run, run.EndAddress, run.endAddressText);
  run.HostCount = Ipv6HostCount(run.Wildcard);
}

void WriteIpv6RangeReport(const Ipv6RunValues& run) {
  WriteAddressLine("Subnet Mask: ", run.maskText);
  WriteAddressLine("Wildcard Mask: ", run.WildcardMaskText);
  WriteAddressLine("Starting Address: ", run.startAddressText);
  WriteAddressLine("Ending Address: ", run.endAddressText);
  if (run.HostCount < 0) {
    WriteLine("Max. Hosts: Overflow");
    return;
  }
  WriteText("Max. Hosts: ");
  WriteDecimal(run.HostCount);
  EndLine();
}

void PrintIpv6RangeReport(Ipv6RunValues& run) {
  PrepareIpv6RangeReport(run);
  WriteIpv6RangeReport(run);
}
