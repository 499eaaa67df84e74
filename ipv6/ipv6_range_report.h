#pragma once
// Report lines 13 to 17: mask, wildcard, first and last address, host count.

#include "ipv6_run_values.h"

// The wildcard's text, or its long form when the platform wrote a dotted tail.
void MakeWildcardMaskText(const char* wildcardText, const Ipv6Address& wildcard, char (&text)[kIpv6TextSize]);

// The three texts the lines need, the wildcard line's text and the host count.
void PrepareIpv6RangeReport(Ipv6RunValues& run);
void WriteIpv6RangeReport(const Ipv6RunValues& run);
// Both, in that order: the report's part of the run.
void PrintIpv6RangeReport(Ipv6RunValues& run);
