#pragma once
// Report lines 1 to 5: the address's text forms, scope id and port, and the
// renderings that the rest of the report shares.

#include <cstdint>
#include <string>
#include <string_view>

#include "ipv6_run.h"

// The reserved domain under which Windows resolves literal IPv6 host names.
inline constexpr std::string_view kIpv6LiteralSuffix = ".ipv6-literal.net";

std::string HexByte(std::uint8_t b);
// Eight groups of four upper-case digits, nothing shortened: 39 characters.
std::string FormatIpv6Long(const Ipv6Address& a);
// Every colon becomes a hyphen-minus, then the literal-name suffix.
std::string FormatIpv6LiteralName(std::string_view shortText);
// The port number of a port held in network byte order.
std::uint16_t PortNumber(std::uint16_t networkOrderPort);

void PrintIpv6TextForms(const Ipv6RunValues& run);
