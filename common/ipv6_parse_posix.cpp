// IPv6 text to address, accepting and rejecting what the Windows parser does.
#include <cstring>

#include "ipv6_text.h"
#include "number_text.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Four parts of one to three decimal digits each; leading zeros are allowed.
bool ParseDottedTail(const char*& p, std::uint8_t* tail) {
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return false;
    int value = 0;
    int digits = 0;
    // The loop stops at three digits, so value is at most 999. A fourth digit stays at p, where it
    // fails the test for the next point or, after the last part, the caller's test for what may
    // follow the address.
    for (; digits < 3 && IsDecimalDigit(*p); ++digits) value = value * 10 + (*p++ - '0');
    if (digits == 0 || value > 255) return false;
    tail[part] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// Groups are packed from the front as they are read, with no room left for "::"; ExpandGroups
// later spreads them around gap.
struct Groups {
  std::uint8_t bytes[16];
  int count;  // in 16-bit groups, a dotted tail counting as two
  int gap;    // the group index that "::" stands at, or -1
  bool dotted;
};

// One group, or the dotted tail that takes the place of the last two.
bool ParseGroup(const char*& p, Groups& groups) {
  const char* start = p;
  int value = 0;
  int digits = 0;
  for (; HexDigitValue(*p) >= 0; ++p, ++digits) {
    // Digits past the fourth are counted but not added, which keeps value within 16 bits. Their
    // number is judged only after the test for a point, since a dotted part is read again as
    // decimal.
    if (digits < 4) value = value * 16 + HexDigitValue(*p);
  }
  if (*p == '.') {
    p = start;
    // A dotted tail fills four bytes, so at most six groups may come before it: 2 * 6 + 4 = 16.
    if (groups.count > 6 || !ParseDottedTail(p, groups.bytes + 2 * groups.count)) return false;
    groups.count += 2;
    groups.dotted = true;
    return true;
  }
  if (digits > 4 || groups.count == 8) return false;
  groups.bytes[2 * groups.count] = static_cast<std::uint8_t>(value >> 8);
  groups.bytes[2 * groups.count + 1] = static_cast<std::uint8_t>(value);
  ++groups.count;
  return true;
}

// groupRequired is true at the start and after a single colon, so empty text and a trailing ":"
// fail, while "::" alone and "1::" pass.
bool ParseGroups(const char*& p, Groups& groups) {
  bool groupRequired = true;
  if (p[0] == ':' && p[1] == ':') {
    groups.gap = 0;
    groupRequired = false;
    p += 2;
  }
  while (HexDigitValue(*p) >= 0) {
    if (!ParseGroup(p, groups)) return false;
    groupRequired = false;
    // Nothing but the end of the address may follow a dotted tail; whatever stands there is left
    // for the caller to judge.
    if (groups.dotted || *p != ':') break;
    if (p[1] == ':') {
      if (groups.gap >= 0) return false;
      groups.gap = groups.count;
      p += 2;
    } else {
      ++p;
      groupRequired = true;
    }
  }
  return !groupRequired;
}

// Bytes before the gap stay in front, those after it move to the end, and the zero fill supplies
// the middle. For "fe80::1:2" count is 3 and gap is 1, so head is 2 and tail is 4: bytes 0 to 1
// and 12 to 15 are filled.
bool ExpandGroups(const Groups& groups, Ipv6Address& address) {
  std::memset(address.bytes, 0, sizeof address.bytes);
  if (groups.gap < 0) {
    if (groups.count != 8) return false;
    std::memcpy(address.bytes, groups.bytes, 16);
    return true;
  }
  // "::" must stand for at least one group, so eight written groups beside it are rejected.
  if (groups.count > 7) return false;
  const int head = 2 * groups.gap;
  const int tail = 2 * (groups.count - groups.gap);
  std::memcpy(address.bytes, groups.bytes, static_cast<std::size_t>(head));
  std::memcpy(address.bytes + 16 - tail, groups.bytes + head, static_cast<std::size_t>(tail));
  return true;
}

// Decimal without a leading zero, at most 4294967295.
bool ParseScopeId(const char*& p, std::uint32_t& scopeId) {
  if (!IsDecimalDigit(*p) || (p[0] == '0' && IsDecimalDigit(p[1]))) return false;
  std::uint64_t value = 0;
  for (; IsDecimalDigit(*p); ++p) {
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    // Testing after each digit stops long input before the 64-bit value can overflow.
    if (value > 0xFFFFFFFFu) return false;
  }
  scopeId = static_cast<std::uint32_t>(value);
  return true;
}

// In any base, from 1 to 65535.
bool ParsePort(const char*& p, std::uint16_t& port) {
  std::uint32_t value = 0;
  if (!ParseNumberInAnyBase(p, 0xFFFF, value) || value == 0) return false;
  // The port is stored high byte first whatever the machine's byte order: 80 becomes the bytes 0
  // and 80.
  const std::uint8_t networkOrder[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  std::memcpy(&port, networkOrder, sizeof port);
  return true;
}

}  // namespace

extern "C" std::int32_t RtlIpv6StringToAddressExA(const char* text, Ipv6Address* address, std::uint32_t* scopeId,
                                                  std::uint16_t* port) {
  if (text == nullptr || address == nullptr || scopeId == nullptr || port == nullptr) return kStatusInvalidParameter;
  const char* p = text;
  const bool bracketed = *p == '[';
  if (bracketed) ++p;
  Groups groups{{}, 0, -1, false};
  Ipv6Address parsed{};
  std::uint32_t parsedScopeId = 0;
  std::uint16_t parsedPort = 0;
  // Results collect in locals, so a rejected text leaves all three outputs as the caller had them.
  if (!ParseGroups(p, groups) || !ExpandGroups(groups, parsed)) return kStatusInvalidParameter;
  if (*p == '%' && !ParseScopeId(++p, parsedScopeId)) return kStatusInvalidParameter;
  if (bracketed) {
    if (*p++ != ']') return kStatusInvalidParameter;
    // A port is looked for only after "]", because without brackets its colon would read as a
    // group separator: "::1:80" is an address ending in two groups.
    if (*p == ':' && !ParsePort(++p, parsedPort)) return kStatusInvalidParameter;
  }
  if (*p != '\0') return kStatusInvalidParameter;
  *address = parsed;
  *scopeId = parsedScopeId;
  *port = parsedPort;
  return kStatusSuccess;
}
