// Address to IPv6 text as the Windows formatter writes it: RFC 5952, with a
// dotted IPv4 tail for the embedded-IPv4 forms Windows recognises.
#include <cstring>

#include "decimal_text.h"
#include "ipv6_text.h"

namespace {

// Exactly the longest text, "[" address "%" scope "]:" port, and its zero:
// [ffff:ffff:ffff:ffff:200:5efe:255.255.255.255%4294967295]:65535
constexpr std::size_t kMaxText = 64;

struct Groups {
  unsigned value[8];
};

Groups ReadGroups(const Ipv6Address& a) {
  Groups g{};
  for (int i = 0; i < 8; ++i) g.value[i] = unsigned{a.bytes[2 * i]} << 8 | a.bytes[2 * i + 1];
  return g;
}

bool LeadingGroupsAreZero(const Groups& g, int count) {
  for (int i = 0; i < count; ++i) {
    if (g.value[i] != 0) return false;
  }
  return true;
}

// ISATAP always; IPv4-compatible, -mapped and -translated only when the tail's
// upper half is not zero (so ::1 stays ::1).
bool HasDottedTail(const Groups& g) {
  if ((g.value[4] == 0 || g.value[4] == 0x0200) && g.value[5] == 0x5efe) return true;
  if (g.value[6] == 0) return false;
  const bool compatible = LeadingGroupsAreZero(g, 6);
  const bool mapped = LeadingGroupsAreZero(g, 5) && g.value[5] == 0xffff;
  const bool translated = LeadingGroupsAreZero(g, 4) && g.value[4] == 0xffff && g.value[5] == 0;
  return compatible || mapped || translated;
}

struct ZeroRun {
  int start;
  int end;
};

// The longest run of two or more zero groups, the first of equal ones
// (RFC 5952 section 4.2.3); {-1, -1} when there is none.
ZeroRun LongestZeroRun(const Groups& g, int groupCount) {
  ZeroRun best{-1, -1};
  for (int i = 0; i < groupCount; ++i) {
    int j = i;
    while (j < groupCount && g.value[j] == 0) ++j;
    if (j - i >= 2 && j - i > best.end - best.start) best = {i, j};
    if (j > i) i = j;
  }
  return best;
}

// A group in lower case without leading zeros.
char* AppendHex(char* out, unsigned value) {
  int shift = 12;
  while (shift > 0 && value >> shift == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) *out++ = "0123456789abcdef"[value >> shift & 15];
  return out;
}

char* AppendGroups(char* out, const Groups& g, int from, int to) {
  for (int i = from; i < to; ++i) {
    if (i > from) *out++ = ':';
    out = AppendHex(out, g.value[i]);
  }
  return out;
}

char* AppendDecimal(char* out, std::int64_t value) {
  char buffer[20];
  const std::string_view digits = FormatDecimal(value, buffer);
  std::memcpy(out, digits.data(), digits.size());
  return out + digits.size();
}

char* AppendAddress(char* out, const Ipv6Address& a) {
  const Groups g = ReadGroups(a);
  const bool dotted = HasDottedTail(g);
  const int groupCount = dotted ? 6 : 8;
  const ZeroRun run = LongestZeroRun(g, groupCount);
  if (run.start < 0) {
    out = AppendGroups(out, g, 0, groupCount);
  } else {
    out = AppendGroups(out, g, 0, run.start);
    *out++ = ':';
    *out++ = ':';
    out = AppendGroups(out, g, run.end, groupCount);
  }
  if (!dotted) return out;
  if (out[-1] != ':') *out++ = ':';
  for (int i = 12; i < 16; ++i) {
    if (i > 12) *out++ = '.';
    out = AppendDecimal(out, a.bytes[i]);
  }
  return out;
}

}  // namespace

extern "C" std::int32_t ADDRESS_TEXT_CALL RtlIpv6AddressToStringExA(const Ipv6Address* address, std::uint32_t scopeId,
                                                                    std::uint16_t port, char* buffer,
                                                                    std::uint32_t* length) {
  if (address == nullptr || buffer == nullptr || length == nullptr) return kStatusInvalidParameter;
  std::uint8_t portBytes[2];
  std::memcpy(portBytes, &port, sizeof portBytes);
  char text[kMaxText];
  char* out = text;
  if (port != 0) *out++ = '[';
  out = AppendAddress(out, *address);
  if (scopeId != 0) {
    *out++ = '%';
    out = AppendDecimal(out, scopeId);
  }
  if (port != 0) {
    *out++ = ']';
    *out++ = ':';
    out = AppendDecimal(out, unsigned{portBytes[0]} << 8 | portBytes[1]);
  }
  *out++ = '\0';
  const auto needed = static_cast<std::uint32_t>(out - text);
  if (*length < needed) {
    *length = needed;
    return kStatusInvalidParameter;
  }
  std::memcpy(buffer, text, needed);
  *length = needed;
  return kStatusSuccess;
}
