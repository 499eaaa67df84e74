#pragma once
// The whole run of vantrel, from the first question to the end of the program.

#include <cstdint>

#include "ipv6_run_values.h"

[[noreturn]] void RunVantrel();

// Steps 4 to 7 of the run: from the two answers to the texts the report
// begins with. Nothing is written to the console.
void PrepareIpv6Report(Ipv6RunValues& run, std::int32_t prefixLength);
