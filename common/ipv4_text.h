#pragma once
// IPv4 text to address and back, with the contract of the Windows sockets
// library. On Windows these are the system's own functions; elsewhere this
// project supplies them.

#include <cstdint>

// 4 bytes in network byte order, as the sockets library passes them.
struct Ipv4Address {
  std::uint8_t bytes[4];

  bool operator==(const Ipv4Address&) const = default;
};

// The start-up record, laid out as on 64-bit Windows (408 bytes there; the
// 32-bit layout's 400 would be too small for the 64-bit library to fill).
struct WsaData {
  std::uint16_t wVersion;
  std::uint16_t wHighVersion;
  std::uint16_t iMaxSockets;
  std::uint16_t iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[257];
  char szSystemStatus[129];
};

inline constexpr std::uint32_t kInetAddrNone = 0xFFFFFFFF;

extern "C" {
int WSAStartup(std::uint16_t versionRequested, WsaData* record);
// Network byte order; all ones for a text that is no address.
std::uint32_t inet_addr(const char* text);
// Held by the library until its next call.
char* inet_ntoa(Ipv4Address address);
int WSACleanup();
}
