#pragma once
// The working values of one run of vantrel, zero at the start, in the order
// they are stored, and the steps that make them ready for the report.

#include <cstdint>

#include "console.h"
#include "ipv6_text.h"

inline constexpr std::uint32_t kIpv6TextSize = 256;

// The run's working values with their defined names and in their defined
// order of storage, kept so: capitalised fields carry the role names both
// programs share (Address, Mask, HostCount, ...) and the run's own (Carry,
// TextLength, ...); the lower-case ones are the working texts.
struct Ipv6RunValues {
  Line AddressText;
  char WildcardMaskText[kIpv6TextSize];
  Ipv6Address Address;
  Ipv6Address Mask;
  Ipv6Address StartAddress;
  Ipv6Address EndAddress;
  Ipv6Address Wildcard;
  char shortAddressText[kIpv6TextSize];
  char maskText[kIpv6TextSize];
  char startAddressText[kIpv6TextSize];
  char endAddressText[kIpv6TextSize];
  char wildcardText[kIpv6TextSize];
  std::uint32_t ScopeId;
  std::uint32_t TextLength;
  std::uint16_t Port;
  std::uint8_t Carry;
  std::int64_t HostCount;
};

// Converts an address to its bare text (no scope, no port) in a run's buffer.
void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]);

// From the two answers to the texts the report begins with: the mask, the
// parsed address text, the range, and the texts of the mask and the address.
// Nothing is written to the console.
void PrepareIpv6Report(Ipv6RunValues& run, std::int32_t prefixLength);
