#pragma once
// IPv4 text to address and back, with the contract of the Windows sockets
// library wsock32. On Windows these are the system's own functions, under
// their own names and calling convention (ADDRESS_TEXT_CALL, which the build
// sets); elsewhere this project supplies them.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// 4 bytes in network byte order, as the sockets library passes them.
struct Ipv4Address {
  std::uint8_t bytes[4];

  bool operator==(const Ipv4Address&) const = default;
};

// The start-up record with Windows' own field names, in the layout Windows
// gives it for the program's pointer size: 64-bit Windows puts the limits and
// the vendor pointer before the texts (408 bytes), 32-bit Windows after them
// (400 bytes).
struct WsaData64 {
  std::uint16_t wVersion;
  std::uint16_t wHighVersion;
  std::uint16_t iMaxSockets;
  std::uint16_t iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[257];
  char szSystemStatus[129];
};

struct WsaData32 {
  std::uint16_t wVersion;
  std::uint16_t wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  std::uint16_t iMaxSockets;
  std::uint16_t iMaxUdpDg;
  char* lpVendorInfo;
};

using WsaData = std::conditional_t<sizeof(void*) == 8, WsaData64, WsaData32>;
// The system library writes the record: every field where Windows puts it.
inline constexpr bool kWsaData64 = sizeof(void*) == 8;
static_assert(sizeof(WsaData) == (kWsaData64 ? 408 : 400));
static_assert(offsetof(WsaData, iMaxSockets) == (kWsaData64 ? 4 : 390));
static_assert(offsetof(WsaData, lpVendorInfo) == (kWsaData64 ? 8 : 396));
static_assert(offsetof(WsaData, szDescription) == (kWsaData64 ? 16 : 4));
static_assert(offsetof(WsaData, szSystemStatus) == (kWsaData64 ? 273 : 261));
static_assert(sizeof WsaData::szSystemStatus == 129);

inline constexpr std::uint32_t kInetAddrNone = 0xFFFFFFFF;

extern "C" {
int ADDRESS_TEXT_CALL WSAStartup(std::uint16_t versionRequested, WsaData* record);
// Network byte order; all ones for a text that is no address.
std::uint32_t ADDRESS_TEXT_CALL inet_addr(const char* text);
// Held by the library until its next call.
char* ADDRESS_TEXT_CALL inet_ntoa(Ipv4Address address);
int ADDRESS_TEXT_CALL WSACleanup();
}
