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
// ..., and the run's own, Carry, TextLength, ...). The lower-case ...Text
// fields are the working texts of the addresses, named for the value each
// holds; their names are this code's own.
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
  char startingAddressText[kIpv6TextSize];
  char endingAddressText[kIpv6TextSize];
  char wildcardText[kIpv6TextSize];
  std::uint32_t ScopeId;
  std::uint32_t TextLength;
  std::uint16_t Port;
  std::uint8_t Carry;
  std::int64_t HostCount;
};
