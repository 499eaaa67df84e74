#include "ipv6_text_forms.h"

#include <cstring>

#include "console.h"

std::string HexByte(std::uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

std::string FormatIpv6Long(const Ipv6Address& a) {
  std::string text;
  text.reserve(39);
  for (int i = 0; i < 16; ++i) {
    text += HexByte(a.bytes[i]);
    if (i % 2 == 1 && i < 15) text += ':';
  }
  return text;
}

std::string FormatIpv6LiteralName(std::string_view shortText) {
  std::string name(shortText);
  for (char& c : name) {
    if (c == ':') c = '-';
  }
  name += kIpv6LiteralSuffix;
  return name;
}

std::uint16_t PortNumber(std::uint16_t networkOrderPort) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &networkOrderPort, sizeof bytes);
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void PrintIpv6TextForms(const Ipv6RunValues& run) {
  WriteText("IPv6 Address(short): ");
  WriteText(run.shortAddressText);
  EndLine();
  WriteText("IPv6 Address(long): ");
  WriteText(FormatIpv6Long(run.Address));
  EndLine();
  WriteText("ScopeID:");
  WriteDecimal(run.ScopeId);
  EndLine();
  WriteText("Port:");
  WriteDecimal(PortNumber(run.Port));
  EndLine();
  WriteText("Microsoft Address: ");
  WriteText(FormatIpv6LiteralName(run.shortAddressText));
  EndLine();
}
