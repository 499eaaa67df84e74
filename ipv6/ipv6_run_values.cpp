#include "ipv6_run_values.h"

#include "ipv6_range.h"

void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]) {
  run.TextLength = kIpv6TextSize;
  RtlIpv6AddressToStringExA(&address, 0, 0, text, &run.TextLength);
}

// The run's steps 4 to 7 in their fixed order: the mask is built before the
// address text is parsed.
void PrepareIpv6Report(Ipv6RunValues& run, std::int32_t prefixLength) {
  run.Mask = Ipv6PrefixMask(prefixLength);
  // The status is deliberately ignored: a rejected text reports whatever the outputs hold.
  RtlIpv6StringToAddressExA(run.AddressText.text, &run.Address, &run.ScopeId, &run.Port);
  const Ipv6Range range = ComputeIpv6Range(run.Address, run.Mask, run.Carry);
  run.Wildcard = range.Wildcard;
  run.StartAddress = range.StartAddress;
  run.EndAddress = range.EndAddress;
  ConvertIpv6ToText(run, run.Mask, run.maskText);
  ConvertIpv6ToText(run, run.Address, run.shortAddressText);
}
