#pragma once

#include <cstring>
#include <string>

#include "ipv4_text.h"

inline std::string Dotted(Ipv4Address a) {
  return std::to_string(a.bytes[0]) + "." + std::to_string(a.bytes[1]) + "." + std::to_string(a.bytes[2]) + "." +
         std::to_string(a.bytes[3]);
}

// What the build's inet_addr makes of a text, as an address.
inline Ipv4Address InetAddr(const char* text) {
  const std::uint32_t value = inet_addr(text);
  Ipv4Address address;
  std::memcpy(address.bytes, &value, sizeof address.bytes);
  return address;
}
