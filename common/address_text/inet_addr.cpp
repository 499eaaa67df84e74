// inet_addr as the Windows sockets library defines it: the classic BSD forms,
// one to four parts, each decimal, octal after a leading 0 or hexadecimal
// after 0x.
#include <cstring>

#include "ipv4_text.h"
#include "number_text.h"

namespace {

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

extern "C" std::uint32_t ADDRESS_TEXT_CALL inet_addr(const char* text) {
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
