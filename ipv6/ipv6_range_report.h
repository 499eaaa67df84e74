#pragma once
// Report lines 13 to 17: mask, wildcard, first and last address, host count.

#include "ipv6_run_values.h"

// The wildcard's text, or its long form when the platform wrote a dotted tail.
void MakeWildcardMaskText(const char* wildcardText, const Ipv6Address& wildcard, char (&text)[kIpv6TextSize]);

// Makes the three texts, the wildcard line's text and the host count, and
// writes the five lines.
void PrintIpv6RangeReport(Ipv6RunValues& run);
