/*
 * Builds a prefix mask, splits an address into its subnet's bounds and counts the wildcard's
 * value, all on bytes in network order. The mask feeds ComputeIpv6Range, whose wildcard in turn
 * feeds Ipv6HostCount. The caller owns the carry and must set it before the first call.
 */
#include "ipv6_range.h"

#include <algorithm>

Ipv6Address Ipv6PrefixMask(std::int32_t prefixLength) {
  Ipv6Address mask{};
  // Byte by byte, the bits that the test prefixLength > k sets for each bit k.
  for (int i = 0; i < 16; ++i) {
    // For length 20, bytes 0 and 1 get 8 bits, byte 2 gets 4 (0xFF00 >> 4 ends in 0xF0) and the
    // rest get 0.
    const std::int64_t setBits = std::clamp<std::int64_t>(std::int64_t{prefixLength} - 8 * i, 0, 8);
    mask.bytes[i] = static_cast<std::uint8_t>(0xFF00u >> setBits);
  }
  return mask;
}

std::uint8_t AddWithCarry(std::uint8_t a, std::uint8_t b, std::uint8_t& carry) {
  const auto sum = static_cast<std::uint8_t>(a ^ b ^ carry);
  carry = static_cast<std::uint8_t>(((a ^ b) & carry) | (a & b));
  return sum;
}

Ipv6Range ComputeIpv6Range(const Ipv6Address& address, const Ipv6Address& mask, std::uint8_t& carry) {
  Ipv6Range range{};
  for (int i = 0; i < 16; ++i) {
    range.Wildcard.bytes[i] = static_cast<std::uint8_t>(~mask.bytes[i]);
    range.StartAddress.bytes[i] = address.bytes[i] & mask.bytes[i];
    range.EndAddress.bytes[i] = AddWithCarry(range.StartAddress.bytes[i], range.Wildcard.bytes[i], carry);
  }
  return range;
}

std::int64_t Ipv6HostCount(const Ipv6Address& w) {
  for (int i = 0; i < 8; ++i) {
    if (w.bytes[i] != 0) return -1;
  }
  // This bit would turn the signed result negative, the range kept for overflow.
  if (w.bytes[8] & 0x80) return -1;
  std::uint64_t value = 0;
  for (int i = 8; i < 16; ++i) value = value << 8 | w.bytes[i];
  return static_cast<std::int64_t>(value);
}
