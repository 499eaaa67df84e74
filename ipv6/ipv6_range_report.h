#pragma once
// Report lines 13 to 17: mask, wildcard, first and last address, host count.

#include <string>

#include "ipv6_run.h"

// The wildcard's text, or its long form when the platform wrote a dotted tail.
std::string WildcardMaskTextOf(const char* wildcardText, const Ipv6Address& wildcard);

void PrintIpv6RangeReport(Ipv6RunValues& run);
