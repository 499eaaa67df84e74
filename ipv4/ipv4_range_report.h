#pragma once
// The five report lines of morlet.

#include "ipv4_range.h"

void PrintIpv4RangeReport(const Ipv4Range& range);
