// inet_ntoa as the Windows sockets library defines it: four decimal numbers
// without leading zeros, joined by points, in a text the library holds.
#include <array>
#include <cstring>

#include "ipv4_text.h"

namespace {

// A byte's decimal digits without leading zeros, and how many there are; the
// table is there for speed (docs/performance.md).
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

}  // namespace

extern "C" char* ADDRESS_TEXT_CALL inet_ntoa(Ipv4Address address) {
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
