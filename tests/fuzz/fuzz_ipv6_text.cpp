// The project's IPv6 text layer: whatever it accepts formats to a text of at
// most 46 bytes that parses back to the same address, scope and port; after a
// rejected text, scope and port are untouched and the address bytes it wrote
// do not depend on what the address held before.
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
  if (!(back == address) || backScope != scopeId || backPort != port) std::abort();
}

// The status; the outputs start from the given byte.
std::int32_t ParseOver(const std::string& text, std::uint8_t fill, Ipv6Address& address, std::uint32_t& scopeId,
                       std::uint16_t& port) {
  std::memset(&address, fill, sizeof address);
  std::memset(&scopeId, fill, sizeof scopeId);
  std::memset(&port, fill, sizeof port);
  return RtlIpv6StringToAddressExA(text.c_str(), &address, &scopeId, &port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Ipv6Address address;
  std::uint32_t scopeId;
  std::uint16_t port;
  if (ParseOver(text, 0x5A, address, scopeId, port) != kStatusSuccess) {
    Ipv6Address other;
    std::uint32_t otherScopeId;
    std::uint16_t otherPort;
    if (ParseOver(text, 0xA5, other, otherScopeId, otherPort) == kStatusSuccess) std::abort();
    for (int i = 0; i < 16; ++i) {
      const bool untouched = address.bytes[i] == 0x5A && other.bytes[i] == 0xA5;
      if (!untouched && address.bytes[i] != other.bytes[i]) std::abort();
    }
    if (scopeId != 0x5A5A5A5Au || port != 0x5A5A || otherScopeId != 0xA5A5A5A5u || otherPort != 0xA5A5) std::abort();
    return 0;
  }
  CheckRoundTrip(address, 0, 0);
  CheckRoundTrip(address, scopeId, port);
  return 0;
}
