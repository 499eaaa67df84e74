// The run of vantrel, its steps top to bottom under the numbers that
// docs/design.md ("What is fixed", R1 to R12) gives them. Their order is
// fixed; the report parts keep their own files.
#include "ipv6_run.h"

#include "console.h"
#include "ipv6_classification.h"
#include "ipv6_range.h"
#include "ipv6_range_report.h"
#include "ipv6_text_forms.h"

namespace {

Ipv6RunValues gRun;

}  // namespace

void PrepareIpv6Report(Ipv6RunValues& run, std::int32_t prefixLength) {
  // R4: the mask, before the address text is parsed.
  run.Mask = Ipv6PrefixMask(prefixLength);
  // R5: the status is not looked at: a rejected text reports whatever the outputs hold.
  RtlIpv6StringToAddressExA(run.AddressText.text, &run.Address, &run.ScopeId, &run.Port);
  // R6: Carry stays 0 here, as the start address and the wildcard share no bit.
  const Ipv6Range range = ComputeIpv6Range(run.Address, run.Mask, run.Carry);
  run.Wildcard = range.Wildcard;
  run.StartAddress = range.StartAddress;
  run.EndAddress = range.EndAddress;
  // R7: the mask's text, then the address's.
  ConvertIpv6ToText(run, run.Mask, run.maskText);
  ConvertIpv6ToText(run, run.Address, run.shortAddressText);
}

void RunVantrel() {
  Ipv6RunValues& run = gRun;
  run.Carry = 0;                                                     // R1
  run.AddressText = PromptForLine("Enter IPv6 Address:");            // R2
  PrepareIpv6Report(run, PromptForInteger("Enter Subnet Prefix:"));  // R3, then R4 to R7
  PrintIpv6TextForms(run);                                           // R8: lines 1 to 5,
  PrintIpv6Classification(run);                                      // lines 6 to 12,
  PrintIpv6RangeReport(run);                                         // lines 13 to 17
  WriteLine("Press enter to exit...");                               // R9
  // R10, R11: the closing line is read into AddressText, as the run defines; it is never looked at.
  run.AddressText = ReadLine();
  EndProgram(0);  // R12
}
