// The sockets library's text functions as Windows defines them: inet_addr
// takes the classic BSD forms (one to four parts, octal and hexadecimal parts).
#include <array>
#include <cstring>

#include "ipv4_text.h"
#include "number_text.h"

namespace {

constexpr int kErrorVersionNotSupported = 10092;  // WSAVERNOTSUPPORTED
constexpr int kErrorFault = 10014;                // WSAEFAULT
constexpr int kSocketError = -1;
constexpr std::uint16_t kHighestVersion = 0x0202;  // 2.2
constexpr std::uint16_t kVersionOneMaxSockets = 32767;
constexpr std::uint16_t kVersionOneMaxUdpDatagram = 65467;
constexpr char kDescription[] = "WinSock 2.0";
constexpr char kSystemStatus[] = "Running";

int gStartups = 0;

// A byte's decimal digits without leading zeros, and how many there are. The
// table makes inet_ntoa three times cheaper (105 to 32 instructions a call,
// four calls a pass: a sixth of a morlet pass); see docs/performance.md.
struct ByteText {
  char digits[3];
  std::uint8_t length;
};

constexpr std::array<ByteText, 256> kByteTexts = [] {
  std::array<ByteText, 256> texts{};
  for (unsigned b = 0; b < 256; ++b) {
    ByteText& t = texts[b];
    if (b >= 100) t.digits[t.length++] = static_cast<char>('0' + b / 100);
    if (b >= 10) t.digits[t.length++] = static_cast<char>('0' + b / 10 % 10);
    t.digits[t.length++] = static_cast<char>('0' + b % 10);
  }
  return texts;
}();
static_assert(sizeof(ByteText) == 4);

// The version asked for, at most 1.1 within major version 1 and at most 2.2
// beyond it; the major number is the low byte.
std::uint16_t GrantedVersion(std::uint16_t requested) {
  const unsigned major = requested & 0xFF;
  const unsigned minor = requested >> 8;
  if (major == 1 && minor > 1) return 0x0101;
  if (major > 2 || (major == 2 && minor > 2)) return kHighestVersion;
  return requested;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The last part fills the bytes that the parts before it leave.
bool CombineParts(const std::uint32_t* parts, int count, std::uint32_t& hostOrder) {
  const int lastBits = 8 * (5 - count);
  if (lastBits < 32 && parts[count - 1] >> lastBits != 0) return false;
  hostOrder = parts[count - 1];
  for (int i = 0; i < count - 1; ++i) {
    if (parts[i] > 255) return false;
    hostOrder |= parts[i] << (24 - 8 * i);
  }
  return true;
}

std::uint32_t InNetworkOrder(std::uint32_t hostOrder) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(hostOrder >> 24), static_cast<std::uint8_t>(hostOrder >> 16),
                                 static_cast<std::uint8_t>(hostOrder >> 8), static_cast<std::uint8_t>(hostOrder)};
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

// As wsock32 does: a refused request is told what the library would grant
// all the same; only the fields below and each text up to its terminating
// zero are written, the vendor pointer and every other byte left as they were.
extern "C" int WSAStartup(std::uint16_t versionRequested, WsaData* record) {
  const bool refused = (versionRequested & 0xFF) == 0;
  if (record == nullptr) return refused ? kErrorVersionNotSupported : kErrorFault;
  record->wVersion = refused ? kHighestVersion : GrantedVersion(versionRequested);
  record->wHighVersion = kHighestVersion;
  // Limits that only a version 1 caller is given.
  const bool versionOne = (record->wVersion & 0xFF) == 1;
  record->iMaxSockets = versionOne ? kVersionOneMaxSockets : 0;
  record->iMaxUdpDg = versionOne ? kVersionOneMaxUdpDatagram : 0;
  std::memcpy(record->szDescription, kDescription, sizeof kDescription);
  std::memcpy(record->szSystemStatus, kSystemStatus, sizeof kSystemStatus);
  if (refused) return kErrorVersionNotSupported;
  ++gStartups;
  return 0;
}

extern "C" std::uint32_t inet_addr(const char* text) {
  if (text == nullptr || *text == '\0') return kInetAddrNone;
  if (text[0] == ' ' && text[1] == '\0') return 0;  // documented for Windows: a single blank is 0.0.0.0
  std::uint32_t parts[4];
  int count = 0;
  const char* p = text;
  do {
    if (count == 4 || !ParseNumberInAnyBase(p, 0xFFFFFFFF, parts[count++])) return kInetAddrNone;
  } while (*p == '.' && *++p != '\0');
  // Whatever follows a blank is ignored.
  std::uint32_t hostOrder = 0;
  if ((*p != '\0' && !IsBlank(*p)) || p[-1] == '.' || !CombineParts(parts, count, hostOrder)) return kInetAddrNone;
  return InNetworkOrder(hostOrder);
}

extern "C" char* inet_ntoa(Ipv4Address address) {
  static char text[16];
  // The last copy starts after three texts of at most three digits and their points.
  static_assert(3 * 4 + sizeof(ByteText) <= sizeof text);
  char* out = text;
  for (const std::uint8_t byte : address.bytes) {
    // Four bytes are copied, the digits and whatever follows; the point or
    // the next number overwrites what is not a digit.
    std::memcpy(out, &kByteTexts[byte], sizeof(ByteText));
    out += kByteTexts[byte].length;
    *out++ = '.';
  }
  out[-1] = '\0';
  return text;
}

extern "C" int WSACleanup() {
  if (gStartups == 0) return kSocketError;
  --gStartups;
  return 0;
}
