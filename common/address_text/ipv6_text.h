#pragma once
// IPv6 text to address and back, with the contract of the Windows native
// system library ntdll. On Windows these are the system's own functions, under
// their own names and calling convention (ADDRESS_TEXT_CALL, which the build
// sets); elsewhere this project supplies them.

#include <cstdint>

// 16 bytes in network byte order; byte 0 is the most significant.
struct Ipv6Address {
  std::uint8_t bytes[16];

  bool operator==(const Ipv6Address&) const = default;
};

inline constexpr std::int32_t kStatusSuccess = 0;
inline constexpr std::int32_t kStatusInvalidParameter = static_cast<std::int32_t>(0xC000000D);

extern "C" {
// Accepts an address, address%scope, [address], [address]:port and
// [address%scope]:port. The port comes back in network byte order.
std::int32_t ADDRESS_TEXT_CALL RtlIpv6StringToAddressExA(const char* text, Ipv6Address* address, std::uint32_t* scopeId,
                                                         std::uint16_t* port);
// Writes the text and sets length to its size including the terminating zero.
std::int32_t ADDRESS_TEXT_CALL RtlIpv6AddressToStringExA(const Ipv6Address* address, std::uint32_t scopeId,
                                                         std::uint16_t port, char* buffer, std::uint32_t* length);
}
