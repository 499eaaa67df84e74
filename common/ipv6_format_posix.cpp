// Address to IPv6 text as the Windows formatter writes it: RFC 5952, with a
// dotted IPv4 tail for the embedded-IPv4 forms Windows recognises.
#include <cstring>

#include "ipv6_text.h"

namespace {

// Long enough for "[" address "%" scope "]:" port and the terminating zero.
constexpr std::size_t kMaxText = 65;

unsigned Group(const Ipv6Address& a, int index) { return unsigned{a.bytes[2 * index]} << 8 | a.bytes[2 * index + 1]; }

bool GroupsAreZero(const Ipv6Address& a, int from, int to) {
  for (int i = from; i < to; ++i) {
    if (Group(a, i) != 0) return false;
  }
  return true;
}

// ISATAP always; IPv4-compatible, -mapped and -translated only when the tail's
// upper half is not zero (so ::1 stays ::1).
bool HasDottedTail(const Ipv6Address& a) {
  if ((Group(a, 4) == 0 || Group(a, 4) == 0x0200) && Group(a, 5) == 0x5efe) return true;
  if (Group(a, 6) == 0) return false;
  const bool compatible = GroupsAreZero(a, 0, 6);
  const bool mapped = GroupsAreZero(a, 0, 5) && Group(a, 5) == 0xffff;
  const bool translated = GroupsAreZero(a, 0, 4) && Group(a, 4) == 0xffff && Group(a, 5) == 0;
  return compatible || mapped || translated;
}

struct ZeroRun {
  int start;
  int end;
};

// The longest run of two or more zero groups, the first of equal ones.
ZeroRun LongestZeroRun(const Ipv6Address& a, int groupCount) {
  ZeroRun best{-1, -1};
  for (int i = 0; i < groupCount;) {
    int j = i;
    while (j < groupCount && Group(a, j) == 0) ++j;
    if (j - i >= 2 && j - i > best.end - best.start) best = {i, j};
    i = j > i ? j : i + 1;
  }
  return best;
}

char* AppendHex(char* out, unsigned value) {
  static const char kDigits[] = "0123456789abcdef";
  bool started = false;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const unsigned digit = value >> shift & 15;
    started = started || digit != 0 || shift == 0;
    if (started) *out++ = kDigits[digit];
  }
  return out;
}

char* AppendDecimal(char* out, unsigned long value) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = reversed[--count];
  return out;
}

char* AppendAddress(char* out, const Ipv6Address& a) {
  const bool dotted = HasDottedTail(a);
  const int groupCount = dotted ? 6 : 8;
  const ZeroRun run = LongestZeroRun(a, groupCount);
  const char* begin = out;
  for (int i = 0; i < groupCount;) {
    if (i == run.start) {
      *out++ = ':';
      *out++ = ':';
      i = run.end;
      continue;
    }
    if (out != begin && out[-1] != ':') *out++ = ':';
    out = AppendHex(out, Group(a, i++));
  }
  if (!dotted) return out;
  if (out != begin && out[-1] != ':') *out++ = ':';
  for (int i = 12; i < 16; ++i) {
    if (i > 12) *out++ = '.';
    out = AppendDecimal(out, a.bytes[i]);
  }
  return out;
}

}  // namespace

extern "C" std::int32_t RtlIpv6AddressToStringExA(const Ipv6Address* address, std::uint32_t scopeId, std::uint16_t port,
                                                  char* buffer, std::uint32_t* length) {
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
