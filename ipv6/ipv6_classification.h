#pragma once
// Report lines 6 to 12: the address's kind and the identifier fields of the
// RFC 4193 unique local layout, shown for every address.

#include "ipv6_run_values.h"

inline constexpr Ipv6Address kIpv6Loopback = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};  // ::1

bool IsIpv6Loopback(const Ipv6Address& a);
bool IsLocalUnicast(const Ipv6Address& a);  // fc00::/7
bool IsLinkLocal(const Ipv6Address& a);     // fe80::/16 exactly
bool HasLBit(const Ipv6Address& a);         // the lowest bit of byte 0, for any address

void PrintIpv6Classification(const Ipv6RunValues& run);
