/*
 * Joins an address's four bytes as decimals without calling inet_ntoa.
 */
#pragma once

#include <string>

#include "ipv4_text.h"

inline std::string Dotted(Ipv4Address a) {
  return std::to_string(a.bytes[0]) + "." + std::to_string(a.bytes[1]) + "." + std::to_string(a.bytes[2]) + "." +
         std::to_string(a.bytes[3]);
}
