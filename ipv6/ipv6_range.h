#pragma once
// Prefix mask, wildcard, first and last address of an IPv6 subnet.

#include <cstdint>

#include "ipv6_text.h"

// Bit k of the result is set when prefixLength > k: every negative length
// gives the all-zero mask, every length of 128 or more the all-ones mask.
Ipv6Address Ipv6PrefixMask(std::int32_t prefixLength);

// A full adder on each of the eight bit positions at once: the carry of bit j
// goes to bit j of the next call, not to bit j + 1.
std::uint8_t AddWithCarry(std::uint8_t a, std::uint8_t b, std::uint8_t& carry);

struct Ipv6Range {
  Ipv6Address Wildcard;
  Ipv6Address StartAddress;
  Ipv6Address EndAddress;
};

// Byte 0 first; carry runs on from byte to byte.
Ipv6Range ComputeIpv6Range(const Ipv6Address& address, const Ipv6Address& mask, std::uint8_t& carry);

// The 128-bit value of w, or -1 when it does not fit a signed 64-bit integer.
std::int64_t Ipv6HostCount(const Ipv6Address& w);
