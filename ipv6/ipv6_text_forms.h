#pragma once
// Report lines 1 to 5: the address's text forms, scope id and port, and the
// renderings that the rest of the report shares.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ipv6_run_values.h"

// The reserved domain under which Windows resolves literal IPv6 host names.
inline constexpr std::string_view kIpv6LiteralSuffix = ".ipv6-literal.net";
inline constexpr std::size_t kIpv6LongLength = 39;
inline constexpr std::size_t kLiteralNameSize = kIpv6TextSize + kIpv6LiteralSuffix.size();

using HexDigits = std::array<char, 2>;
using Ipv6LongText = std::array<char, kIpv6LongLength>;

template <std::size_t N>
std::string_view AsText(const std::array<char, N>& text) {
  return {text.data(), N};
}

HexDigits HexByte(std::uint8_t b);
// Eight groups of four upper-case digits, nothing shortened.
Ipv6LongText FormatIpv6Long(const Ipv6Address& a);
// Every colon becomes a hyphen-minus, then the literal-name suffix; its length.
std::size_t FormatIpv6LiteralName(const char* shortText, char (&name)[kLiteralNameSize]);
// An address's bare text (no scope, no port) in one of a run's working texts,
// TextLength set to the buffer's size just before, the result not looked at.
void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]);
// The port number of a port held in network byte order.
std::uint16_t PortNumber(std::uint16_t networkOrderPort);

void PrintIpv6TextForms(const Ipv6RunValues& run);
