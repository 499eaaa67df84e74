// WSAStartup and WSACleanup as wsock32 answers them: the version granted, the
// record's fields, and start-ups paired with clean-ups.
#include <cstring>

#include "ipv4_text.h"
#include "wsa_error_codes.h"

namespace {

constexpr int kSocketError = -1;
constexpr std::uint16_t kHighestVersion = 0x0202;  // 2.2
constexpr std::uint16_t kVersionOneMaxSockets = 32767;
constexpr std::uint16_t kVersionOneMaxUdpDatagram = 65467;
constexpr char kDescription[] = "WinSock 2.0";
constexpr char kSystemStatus[] = "Running";

int gStartups = 0;

// The version asked for, at most 1.1 within major version 1 and at most 2.2
// beyond it; the major number is the low byte.
std::uint16_t GrantedVersion(std::uint16_t requested) {
  const unsigned major = requested & 0xFF;
  const unsigned minor = requested >> 8;
  if (major == 1 && minor > 1) return 0x0101;
  if (major > 2 || (major == 2 && minor > 2)) return kHighestVersion;
  return requested;
}

}  // namespace

// A refused request is told what the library would grant all the same; only
// the fields below and each text up to its terminating zero are written, the
// vendor pointer and every other byte left as they were.
extern "C" int ADDRESS_TEXT_CALL WSAStartup(std::uint16_t versionRequested, WsaData* record) {
  const bool refused = (versionRequested & 0xFF) == 0;
  if (record == nullptr) return refused ? wsa_error::kVersionNotSupported : wsa_error::kFault;
  record->wVersion = refused ? kHighestVersion : GrantedVersion(versionRequested);
  record->wHighVersion = kHighestVersion;
  // Limits that only a version 1 caller is given.
  const bool versionOne = (record->wVersion & 0xFF) == 1;
  record->iMaxSockets = versionOne ? kVersionOneMaxSockets : 0;
  record->iMaxUdpDg = versionOne ? kVersionOneMaxUdpDatagram : 0;
  std::memcpy(record->szDescription, kDescription, sizeof kDescription);
  std::memcpy(record->szSystemStatus, kSystemStatus, sizeof kSystemStatus);
  if (refused) return wsa_error::kVersionNotSupported;
  ++gStartups;
  return 0;
}

extern "C" int ADDRESS_TEXT_CALL WSACleanup() {
  if (gStartups == 0) return kSocketError;
  --gStartups;
  return 0;
}
