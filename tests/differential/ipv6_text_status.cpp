// Tells, for each NUL-terminated text on standard input, whether the IPv6
// parser accepts it: one character per text, 1 or 0.
#include <cstdio>
#include <string>

#include "ipv6_text.h"

int main() {
  std::string text;
  for (int c; (c = std::getchar()) != EOF;) {
    if (c != '\0') {
      text += static_cast<char>(c);
      continue;
    }
    Ipv6Address address{};
    std::uint32_t scopeId = 0;
    std::uint16_t port = 0;
    std::putchar(RtlIpv6StringToAddressExA(text.c_str(), &address, &scopeId, &port) == kStatusSuccess ? '1' : '0');
    text.clear();
  }
  return 0;
}
