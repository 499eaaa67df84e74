#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ipv6_text.h"
#include "ipv6_text_forms.h"

// The address of a text that must parse, through the build's own text layer.
inline Ipv6Address ParseIpv6(const std::string& text) {
  Ipv6Address address{};
  std::uint32_t scopeId = 0;
  std::uint16_t port = 0;
  EXPECT_EQ(RtlIpv6StringToAddressExA(text.c_str(), &address, &scopeId, &port), kStatusSuccess) << text;
  return address;
}

inline std::string LongText(const Ipv6Address& address) { return std::string(AsText(FormatIpv6Long(address))); }

inline std::string FormatIpv6Short(const Ipv6Address& address) {
  char text[256];
  std::uint32_t length = sizeof text;
  RtlIpv6AddressToStringExA(&address, 0, 0, text, &length);
  return text;
}
