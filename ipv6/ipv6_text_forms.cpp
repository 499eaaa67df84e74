/*
 * Turns an address, its scope id and its port into text and writes them as labelled report lines.
 * The short form is read from shortAddressText, which must be filled beforehand, while the long
 * form is computed from the bytes of Address.
 */
#include "ipv6_text_forms.h"

#include <cstring>

#include "console.h"

HexDigits HexByte(std::uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

Ipv6LongText FormatIpv6Long(const Ipv6Address& a) {
  Ipv6LongText text;
  std::size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    const HexDigits digits = HexByte(a.bytes[i]);
    text[at++] = digits[0];
    text[at++] = digits[1];
    // 32 digits and the 7 colons after bytes 1, 3 and so on to 13 fill all 39 characters, with no
    // terminator.
    if (i % 2 == 1 && i < 15) text[at++] = ':';
  }
  return text;
}

void ConvertIpv6ToText(Ipv6RunValues& run, const Ipv6Address& address, char (&text)[kIpv6TextSize]) {
  // The call overwrites the length, so it is reset before each conversion.
  run.TextLength = kIpv6TextSize;
  RtlIpv6AddressToStringExA(&address, 0, 0, text, &run.TextLength);
}

std::size_t FormatIpv6LiteralName(const char* shortText, char (&name)[kLiteralNameSize]) {
  std::size_t length = 0;
  for (; shortText[length] != '\0' && length < kIpv6TextSize - 1; ++length) {
    name[length] = shortText[length] == ':' ? '-' : shortText[length];
  }
  // No terminator follows the suffix; callers need the returned length.
  std::memcpy(name + length, kIpv6LiteralSuffix.data(), kIpv6LiteralSuffix.size());
  return length + kIpv6LiteralSuffix.size();
}

std::uint16_t PortNumber(std::uint16_t networkOrderPort) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &networkOrderPort, sizeof bytes);
  // Bytes 1F 90 give 8080 on any host.
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void PrintIpv6TextForms(const Ipv6RunValues& run) {
  WriteText("IPv6 Address(short): ");
  WriteText(run.shortAddressText);
  EndLine();
  WriteText("IPv6 Address(long): ");
  WriteText(AsText(FormatIpv6Long(run.Address)));
  EndLine();
  WriteText("ScopeID:");
  WriteDecimal(run.ScopeId);
  EndLine();
  WriteText("Port:");
  WriteDecimal(PortNumber(run.Port));
  EndLine();
  WriteText("Microsoft Address: ");
  char name[kLiteralNameSize];
  WriteText({name, FormatIpv6LiteralName(run.shortAddressText, name)});
  EndLine();
}
