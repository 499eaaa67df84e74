// IPv6 text to address, accepting and rejecting what the Windows parser does
// and leaving behind what it leaves after a rejected text. Windows writes each
// group into the caller's address as soon as it has read it, and opens up the
// "::" once the address part has ended; a text rejected later keeps what was
// written by then. Scope and port are written only on success.
#include <algorithm>
#include <cstring>

#include "ipv6_text.h"
#include "number_text.h"

namespace {

constexpr int kGroups = 8;

// The caller's address as it is being filled.
struct AddressWriter {
  std::uint8_t* bytes;
  int count;  // groups written; a dotted tail counts as two
  int gap;    // the group index that "::" stands at, or -1
};

int SlotsUsed(const AddressWriter& w) { return w.count + (w.gap >= 0 ? 1 : 0); }

void WriteGroup(AddressWriter& w, std::uint32_t value) {
  w.bytes[2 * w.count] = static_cast<std::uint8_t>(value >> 8);
  w.bytes[2 * w.count + 1] = static_cast<std::uint8_t>(value);
  ++w.count;
}

// Moves the groups after "::" to the end and zeroes the groups it stands for.
void OpenGap(const AddressWriter& w) {
  if (w.gap < 0) return;
  const int tail = w.count - w.gap;
  std::memmove(w.bytes + 2 * (kGroups - tail), w.bytes + 2 * w.gap, static_cast<std::size_t>(2 * tail));
  std::memset(w.bytes + 2 * w.gap, 0, static_cast<std::size_t>(2 * (kGroups - tail - w.gap)));
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Windows reads a group's value as strtol does in base 16: a "0x" before the
// digits is taken in, and a value past 31 bits stays at 0x7FFFFFFF. Only the
// low 16 bits are kept.
std::uint32_t GroupValue(const char* p) {
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  std::uint64_t value = 0;
  for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p) {
    value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(digit), 0x7FFFFFFF);
  }
  return static_cast<std::uint32_t>(value & 0xFFFF);
}

// Four decimal parts of one to three digits. A part is written as soon as the
// point after it is read; a last part that no point follows, only once it is
// sure to complete the address.
bool ReadDottedTail(const char*& p, AddressWriter& w) {
  std::uint8_t* tail = w.bytes + 2 * w.count;
  int value = 0;
  for (int part = 0; part < 4; ++part) {
    value = 0;
    int digits = 0;
    for (; IsDecimalDigit(*p); ++p, ++digits) {
      if (digits < 3) value = value * 10 + (*p - '0');
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    const bool pointFollows = *p == '.';
    if (pointFollows) tail[part] = static_cast<std::uint8_t>(value);
    if (part == 3) break;
    if (!pointFollows) return false;
    ++p;
  }
  if (w.gap < 0 && w.count != kGroups - 2) return false;
  tail[3] = static_cast<std::uint8_t>(value);
  w.count += 2;
  return true;
}

bool IsDecimalRun(const char* from, const char* to) { return std::all_of(from, to, IsDecimalDigit); }

// Reads groups into the address until the address part ends, with p left at
// what follows it. False when the text is rejected on the way.
bool ReadAddressPart(const char*& p, AddressWriter& w) {
  bool groupMayBeEmpty = false;  // only straight after "::"
  if (p[0] == ':') {
    if (p[1] != ':') return false;
    w.bytes[0] = w.bytes[1] = 0;  // Windows clears the first group on a leading "::"
    w.gap = 0;
    p += 2;
    groupMayBeEmpty = true;
  }
  for (;;) {
    if (SlotsUsed(w) == kGroups) return true;
    const char* end = p;
    while (HexDigitValue(*end) >= 0) ++end;
    if (end == p) return groupMayBeEmpty;
    if (*end == '.' && IsDecimalRun(p, end) && SlotsUsed(w) + 2 <= kGroups) return ReadDottedTail(p, w);
    if (end - p > 4) return false;
    const std::uint32_t value = GroupValue(p);
    if (*end != ':') {
      if (w.gap < 0 && w.count != kGroups - 1) return false;
      WriteGroup(w, value);
      p = end;
      return true;
    }
    WriteGroup(w, value);
    if (end[1] == ':' && w.gap < 0 && w.count < kGroups) {
      w.gap = w.count;
      p = end + 2;
      groupMayBeEmpty = true;
      continue;
    }
    // A second "::", or a colon after the address is full, is left for the rest to reject.
    if (end[1] == ':' || SlotsUsed(w) == kGroups) {
      p = end;
      return true;
    }
    p = end + 1;
    groupMayBeEmpty = false;
  }
}

// Decimal without a leading zero. Windows reads it in 32 bits and rejects it
// only where a digit makes the value smaller: 4294967296 is rejected, but
// 9999999999 wraps to 1410065407 and is taken.
bool ParseScopeId(const char*& p, std::uint32_t& scopeId) {
  if (!IsDecimalDigit(*p) || (p[0] == '0' && IsDecimalDigit(p[1]))) return false;
  std::uint32_t value = 0;
  for (; IsDecimalDigit(*p); ++p) {
    const std::uint32_t next = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (next < value) return false;
    value = next;
  }
  scopeId = value;
  return true;
}

// In any base, from 1 to 65535.
bool ParsePort(const char*& p, std::uint16_t& port) {
  std::uint32_t value = 0;
  if (!ParseNumberInAnyBase(p, 0xFFFF, value) || value == 0) return false;
  const std::uint8_t networkOrder[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  std::memcpy(&port, networkOrder, sizeof port);
  return true;
}

}  // namespace

extern "C" std::int32_t ADDRESS_TEXT_CALL RtlIpv6StringToAddressExA(const char* text, Ipv6Address* address,
                                                                    std::uint32_t* scopeId, std::uint16_t* port) {
  if (text == nullptr || address == nullptr || scopeId == nullptr || port == nullptr) return kStatusInvalidParameter;
  const char* p = text;
  const bool bracketed = *p == '[';
  if (bracketed) ++p;
  AddressWriter writer{address->bytes, 0, -1};
  if (!ReadAddressPart(p, writer)) return kStatusInvalidParameter;
  OpenGap(writer);
  std::uint32_t parsedScopeId = 0;
  std::uint16_t parsedPort = 0;
  if (*p == '%' && !ParseScopeId(++p, parsedScopeId)) return kStatusInvalidParameter;
  if (bracketed) {
    if (*p++ != ']') return kStatusInvalidParameter;
    if (*p == ':' && !ParsePort(++p, parsedPort)) return kStatusInvalidParameter;
  }
  if (*p != '\0') return kStatusInvalidParameter;
  *scopeId = parsedScopeId;
  *port = parsedPort;
  return kStatusSuccess;
}
