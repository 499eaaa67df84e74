#pragma once
// The working values of one run of vantrel, zero at the start, in the order
// they are stored.

#include <cstdint>

#include "console.h"
#include "ipv6_text.h"

inline constexpr std::uint32_t kIpv6TextSize = 256;

// Fixed, as docs/design.md lists them ("What is fixed", V1 to V17): the
// capitalised fields carry the defined names, in the defined order of
// storage (the role names both programs share, Address, Mask, HostCount,
// ..., and the run's own, Carry, TextLength, ...). The textOf... fields are
// the working texts of the addresses, named for the value each holds.
struct Ipv6RunValues {
  Line AddressText;
  char WildcardMaskText[kIpv6TextSize];
  Ipv6Address Address;
  Ipv6Address Mask;
  Ipv6Address StartAddress;
  Ipv6Address EndAddress;
  Ipv6Address Wildcard;
  char textOfAddress[kIpv6TextSize];
  char textOfMask[kIpv6TextSize];
  char textOfStartAddress[kIpv6TextSize];
  char textOfEndAddress[kIpv6TextSize];
  char textOfWildcard[kIpv6TextSize];
  std::uint32_t ScopeId;
  std::uint32_t TextLength;
  std::uint16_t Port;
  std::uint8_t Carry;
  std::int64_t HostCount;
};

// Converts an address to its bare text (no scope, no port) in a run's buffer,
// TextLength set to the buffer's size just before.
void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]);
