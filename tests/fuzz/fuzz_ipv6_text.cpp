// The project's IPv6 text layer: whatever it accepts formats to a text of at
// most 46 bytes that parses back to the same address, scope and port.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ipv6_text.h"

namespace {

void CheckRoundTrip(const Ipv6Address& address, std::uint32_t scopeId, std::uint16_t port) {
  char text[256];
  std::uint32_t length = sizeof text;
  if (RtlIpv6AddressToStringExA(&address, scopeId, port, text, &length) != kStatusSuccess) std::abort();
  if (length != std::strlen(text) + 1) std::abort();
  if (scopeId == 0 && port == 0 && length > 46) std::abort();
  Ipv6Address back{};
  std::uint32_t backScope = 0;
  std::uint16_t backPort = 0;
  if (RtlIpv6StringToAddressExA(text, &back, &backScope, &backPort) != kStatusSuccess) std::abort();
  if (std::memcmp(&back, &address, sizeof back) != 0 || backScope != scopeId || backPort != port) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Ipv6Address address;
  std::memset(&address, 0x5A, sizeof address);
  std::uint32_t scopeId = 77;
  std::uint16_t port = 77;
  if (RtlIpv6StringToAddressExA(text.c_str(), &address, &scopeId, &port) != kStatusSuccess) {
    // A rejected text leaves the outputs alone.
    for (const std::uint8_t b : address.bytes) {
      if (b != 0x5A) std::abort();
    }
    if (scopeId != 77 || port != 77) std::abort();
    return 0;
  }
  CheckRoundTrip(address, 0, 0);
  CheckRoundTrip(address, scopeId, port);
  return 0;
}
