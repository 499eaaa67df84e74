#include "ipv6_run.h"

#include "console.h"
#include "ipv6_classification.h"
#include "ipv6_range.h"
#include "ipv6_range_report.h"
#include "ipv6_text_forms.h"

namespace {

Ipv6RunValues gRun;

}  // namespace

void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]) {
  run.TextLength = kIpv6TextSize;
  RtlIpv6AddressToStringExA(&address, 0, 0, text, &run.TextLength);
}

void RunVantrel() {
  Ipv6RunValues& run = gRun;
  run.Carry = 0;
  run.AddressText = PromptForLine("Enter IPv6 Address:");
  const std::int32_t prefixLength = PromptForInteger("Enter Subnet Prefix:");
  run.Mask = Ipv6PrefixMask(prefixLength);
  // The status is deliberately ignored: a rejected text reports whatever the outputs hold.
  RtlIpv6StringToAddressExA(run.AddressText.text, &run.Address, &run.ScopeId, &run.Port);
  const Ipv6Range range = ComputeIpv6Range(run.Address, run.Mask, run.Carry);
  run.Wildcard = range.Wildcard;
  run.StartAddress = range.StartAddress;
  run.EndAddress = range.EndAddress;
  ConvertIpv6ToText(run, run.Mask, run.maskText);
  ConvertIpv6ToText(run, run.Address, run.shortAddressText);
  PrintIpv6TextForms(run);
  PrintIpv6Classification(run);
  PrintIpv6RangeReport(run);
  WriteLine("Press enter to exit...");
  run.AddressText = ReadLine();
  EndProgram(0);
}
