/*
 * Turns typed IPv4 text into addresses and masks, and derives a subnet's range from them. Bytes
 * are kept in written order and become a host-order integer only for shifts and sums.
 * ParseMaskAnswer does not judge a dotted mask, so the caller must apply IsValidDottedMask before
 * relying on it.
 */
#include "ipv4_range.h"

#include <cstring>

std::uint32_t HostOrderValue(Ipv4Address a) {
  return std::uint32_t{a.bytes[0]} << 24 | std::uint32_t{a.bytes[1]} << 16 | std::uint32_t{a.bytes[2]} << 8 |
         a.bytes[3];
}

Ipv4Address FromHostOrderValue(std::uint32_t value) {
  return {{static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)}};
}

Ipv4Address ParseIpv4Text(const char* answer) {
  const std::uint32_t value = inet_addr(answer);
  Ipv4Address address;
  // inet_addr returns network byte order, so a plain copy puts the first part in bytes[0].
  std::memcpy(address.bytes, &value, sizeof address.bytes);
  return address;
}

MaskAnswer ParseMaskAnswer(const char* answer) {
  const Ipv4Address value = ParseIpv4Text(answer);
  if (std::strchr(answer, '.') != nullptr) return {value, true};
  return {Ipv4PrefixMask(value.bytes[3]), false};
}

Ipv4Address Ipv4PrefixMask(std::uint8_t prefixLength) {
  // Zero is handled apart because shifting a 32-bit value by 32 is undefined.
  if (prefixLength == 0) return {};
  if (prefixLength >= 32) return FromHostOrderValue(0xFFFFFFFF);
  return FromHostOrderValue(~std::uint32_t{0} << (32 - prefixLength));
}

bool IsValidDottedMask(Ipv4Address mask) {
  for (std::uint8_t k = 7; k <= 31; ++k) {
    if (mask == Ipv4PrefixMask(k)) return true;
  }
  return false;
}

Ipv4Range ComputeIpv4Range(Ipv4Address address, Ipv4Address mask) {
  Ipv4Range range{};
  range.Mask = mask;
  for (int i = 0; i < 4; ++i) {
    range.Wildcard.bytes[i] = static_cast<std::uint8_t>(~mask.bytes[i]);
    range.StartAddress.bytes[i] = address.bytes[i] & mask.bytes[i];
  }
  // No bit of the start lies in the wildcard, so this sum never carries.
  range.EndAddress = FromHostOrderValue(HostOrderValue(range.StartAddress) + HostOrderValue(range.Wildcard));
  range.HostCount = HostOrderValue(range.Wildcard);
  return range;
}
