#pragma once
// Subnet mask from a dotted mask or a prefix length, its acceptance test and
// the range of the subnet.

#include <cstdint>

#include "ipv4_text.h"

struct MaskAnswer {
  Ipv4Address Mask;
  bool dotted;
};

struct Ipv4Range {
  Ipv4Address Mask;
  Ipv4Address Wildcard;
  Ipv4Address StartAddress;
  Ipv4Address EndAddress;
  std::uint32_t HostCount;
};

// A zero-terminated answer as the sockets parser reads it.
Ipv4Address ParseIpv4Text(const char* answer);
// A point anywhere makes a dotted mask; otherwise the parsed value's last byte is the prefix length.
MaskAnswer ParseMaskAnswer(const char* answer);
// P leading one bits; every P from 32 up gives all ones.
Ipv4Address Ipv4PrefixMask(std::uint8_t prefixLength);
// Only 7 to 31 leading one bits are accepted.
bool IsValidDottedMask(Ipv4Address mask);
Ipv4Range ComputeIpv4Range(Ipv4Address address, Ipv4Address mask);

std::uint32_t HostOrderValue(Ipv4Address a);
Ipv4Address FromHostOrderValue(std::uint32_t value);
