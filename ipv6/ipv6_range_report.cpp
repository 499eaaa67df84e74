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

void MakeWildcardMaskText(const char* textOfWildcard, const Ipv6Address& wildcard, char (&text)[kIpv6TextSize]) {
  if (std::strchr(textOfWildcard, '.') == nullptr) {
    std::memcpy(text, textOfWildcard, std::strlen(textOfWildcard) + 1);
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
  ConvertIpv6ToText(run, run.Wildcard, run.textOfWildcard);
  WriteAddressLine("Subnet Mask: ", run.textOfMask);
  MakeWildcardMaskText(run.textOfWildcard, run.Wildcard, run.WildcardMaskText);
  WriteAddressLine("Wildcard Mask: ", run.WildcardMaskText);
  ConvertIpv6ToText(run, run.StartAddress, run.textOfStartAddress);
  WriteAddressLine("Starting Address: ", run.textOfStartAddress);
  ConvertIpv6ToText(run, run.EndAddress, run.textOfEndAddress);
  WriteAddressLine("Ending Address: ", run.textOfEndAddress);
  run.HostCount = Ipv6HostCount(run.Wildcard);
  if (run.HostCount < 0) {
    WriteLine("Max. Hosts: Overflow");
    return;
  }
  WriteText("Max. Hosts: ");
  WriteDecimal(run.HostCount);
  EndLine();
}
