#include "ipv6_run.h"

#include "console.h"
#include "ipv6_classification.h"
#include "ipv6_range_report.h"
#include "ipv6_run_values.h"
#include "ipv6_text_forms.h"

namespace {

Ipv6RunValues gRun;

}  // namespace

// The run's steps in their fixed order, Carry set first.
void RunVantrel() {
  Ipv6RunValues& run = gRun;
  run.Carry = 0;
  run.AddressText = PromptForLine("Enter IPv6 Address:");
  PrepareIpv6Report(run, PromptForInteger("Enter Subnet Prefix:"));
  PrintIpv6TextForms(run);
  PrintIpv6Classification(run);
  PrintIpv6RangeReport(run);
  WriteLine("Press enter to exit...");
  run.AddressText = ReadLine();
  EndProgram(0);
}
