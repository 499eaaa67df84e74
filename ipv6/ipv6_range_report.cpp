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

// Steps P1 to P6 of docs/design.md ("What is fixed"), in their fixed order:
// the wildcard is converted before line 13, the mask's line (the mask was
// converted by the run, R7), and its text makes line 14; the start and end
// addresses are each converted just before their lines, 15 and 16; the count
// makes line 17.
void PrintIpv6RangeReport(Ipv6RunValues& run) {
  ConvertIpv6ToText(run, run.Wildcard, run.wildcardText);
  WriteAddressLine("Subnet Mask: ", run.maskText);
  MakeWildcardMaskText(run.wildcardText, run.Wildcard, run.WildcardMaskText);
  WriteAddressLine("Wildcard Mask: ", run.WildcardMaskText);
  ConvertIpv6ToText(run, run.StartAddress, run.startingAddressText);
  WriteAddressLine("Starting Address: ", run.startingAddressText);
  ConvertIpv6ToText(run, run.EndAddress, run.endingAddressText);
  WriteAddressLine("Ending Address: ", run.endingAddressText);
  run.HostCount = Ipv6HostCount(run.Wildcard);
  if (run.HostCount < 0) {
    WriteLine("Max. Hosts: Overflow");
    return;
  }
  WriteText("Max. Hosts: ");
  WriteDecimal(run.HostCount);
  EndLine();
}
