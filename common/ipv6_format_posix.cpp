// Address to IPv6 text as the Windows formatter writes it: RFC 5952, with a
// dotted IPv4 tail for the embedded-IPv4 forms Windows recognises.
#include <array>
#include <cstring>

#include "ipv6_text.h"

namespace {

// Long enough for "[" address "%" scope "]:" port and the terminating zero.
constexpr std::size_t kMaxText = 65;

// The eight 16-bit groups of an address, read once.
struct Groups {
  unsigned value[8];
  unsigned zeros;  // bit i set when group i is zero
};

Groups ReadGroups(const Ipv6Address& a) {
  Groups g{{}, 0};
  for (int i = 0; i < 8; ++i) {
    g.value[i] = unsigned{a.bytes[2 * i]} << 8 | a.bytes[2 * i + 1];
    g.zeros |= unsigned{g.value[i] == 0} << i;
  }
  return g;
}

// Groups 0 to count - 1 all zero.
bool LeadingGroupsAreZero(const Groups& g, int count) {
  const unsigned bits = (1u << count) - 1;
  return (g.zeros & bits) == bits;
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

// For each set of zero groups (bit i for group i), its longest run of two or
// more, the first of equal ones; {-1, -1} when there is none.
constexpr std::array<ZeroRun, 256> kLongestZeroRuns = [] {
  std::array<ZeroRun, 256> runs{};
  for (unsigned zeros = 0; zeros < 256; ++zeros) {
    ZeroRun best{-1, -1};
    for (int i = 0; i < 8;) {
      int j = i;
      while (j < 8 && (zeros >> j & 1) != 0) ++j;
      if (j - i >= 2 && j - i > best.end - best.start) best = {i, j};
      i = j > i ? j : i + 1;
    }
    runs[zeros] = best;
  }
  return runs;
}();

ZeroRun LongestZeroRun(const Groups& g, int groupCount) { return kLongestZeroRuns[g.zeros & ((1u << groupCount) - 1)]; }

// Each byte as two lower-case hexadecimal digits.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
  constexpr char kDigits[] = "0123456789abcdef";
  std::array<std::array<char, 2>, 256> pairs{};
  for (unsigned b = 0; b < 256; ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 15]};
  return pairs;
}();

// A group without leading zeros.
char* AppendHex(char* out, unsigned value) {
  const std::array<char, 2>& high = kHexPairs[value >> 8];
  const std::array<char, 2>& low = kHexPairs[value & 0xFF];
  if (value >= 0x1000) *out++ = high[0];
  if (value >= 0x100) *out++ = high[1];
  if (value >= 0x10) *out++ = low[0];
  *out++ = low[1];
  return out;
}

char* AppendGroups(char* out, const Groups& g, int from, int to) {
  for (int i = from; i < to; ++i) {
    if (i > from) *out++ = ':';
    out = AppendHex(out, g.value[i]);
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
