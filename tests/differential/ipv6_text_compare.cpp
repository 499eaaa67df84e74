// Holds the project's own IPv6 text layer to the Windows system functions, in
// one process under Wine: a fixed table of texts, then seeded random texts and
// addresses. Prints every difference; exits 1 if there is one.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ipv6_text.h"

extern "C" {
std::int32_t LayerIpv6StringToAddress(const char* text, Ipv6Address* address, std::uint32_t* scopeId,
                                      std::uint16_t* port);
std::int32_t LayerIpv6AddressToString(const Ipv6Address* address, std::uint32_t scopeId, std::uint16_t port,
                                      char* buffer, std::uint32_t* length);
}

namespace {

int gDifferences = 0;

void Report(const std::string& what) {
  if (++gDifferences <= 50) std::printf("%s\n", what.c_str());
}

std::string Hex(const Ipv6Address& a) {
  std::string text;
  char digits[3];
  for (const std::uint8_t b : a.bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    text += digits;
  }
  return text;
}

void CompareFormat(const Ipv6Address& a, std::uint32_t scopeId, std::uint16_t port) {
  char system[256];
  char layer[256];
  std::uint32_t systemLength = sizeof system;
  std::uint32_t layerLength = sizeof layer;
  const std::int32_t systemStatus = RtlIpv6AddressToStringExA(&a, scopeId, port, system, &systemLength);
  const std::int32_t layerStatus = LayerIpv6AddressToString(&a, scopeId, port, layer, &layerLength);
  if (systemStatus != layerStatus || systemLength != layerLength || std::strcmp(system, layer) != 0) {
    Report("format " + Hex(a) + " scope " + std::to_string(scopeId) + " port " + std::to_string(port) + ": system \"" +
           system + "\", layer \"" + layer + "\"");
  }
}

void CompareParse(const std::string& text) {
  Ipv6Address systemAddress{};
  Ipv6Address layerAddress{};
  std::uint32_t systemScope = 0, layerScope = 0;
  std::uint16_t systemPort = 0, layerPort = 0;
  const bool systemOk = RtlIpv6StringToAddressExA(text.c_str(), &systemAddress, &systemScope, &systemPort) == 0;
  const bool layerOk = LayerIpv6StringToAddress(text.c_str(), &layerAddress, &layerScope, &layerPort) == 0;
  // After a rejected text only the status is part of the contract.
  if (systemOk != layerOk || (systemOk && (std::memcmp(&systemAddress, &layerAddress, 16) != 0 ||
                                           systemScope != layerScope || systemPort != layerPort))) {
    Report("parse \"" + text + "\": system " + (systemOk ? "accepts " + Hex(systemAddress) : "rejects") + ", layer " +
           (layerOk ? "accepts " + Hex(layerAddress) : "rejects"));
  }
  if (systemOk) {
    CompareFormat(systemAddress, 0, 0);
    CompareFormat(systemAddress, systemScope, systemPort);
  }
}

// Addresses rich in the shapes the formatter treats specially.
Ipv6Address RandomAddress(std::mt19937& random) {
  static const unsigned kGroups[] = {0, 0, 0, 0, 1, 0xffff, 0x5efe, 0x200, 0xfe80, 0x2001, 0x100, 0xab};
  Ipv6Address a{};
  for (int g = 0; g < 8; ++g) {
    const unsigned value = random() % 3 == 0 ? random() & 0xffff : kGroups[random() % std::size(kGroups)];
    a.bytes[2 * g] = static_cast<std::uint8_t>(value >> 8);
    a.bytes[2 * g + 1] = static_cast<std::uint8_t>(value);
  }
  return a;
}

std::string FormattedWithNoise(const Ipv6Address& a, std::mt19937& random) {
  char text[256];
  std::uint32_t length = sizeof text;
  RtlIpv6AddressToStringExA(&a, random() % 4 == 0 ? random() % 70000 : 0,
                            static_cast<std::uint16_t>(random() % 3 == 0 ? random() : 0), text, &length);
  std::string s = text;
  static const char kNoise[] = "0123456789abcdefABCDEFxX:.%[] ";
  const int edits = static_cast<int>(random() % 3);
  for (int i = 0; i < edits && !s.empty(); ++i) {
    const std::size_t at = random() % (s.size() + 1);
    const char c = kNoise[random() % (sizeof kNoise - 1)];
    switch (random() % 3) {
      case 0: s.insert(at, 1, c); break;
      case 1:
        if (at < s.size()) s.erase(at, 1);
        break;
      default:
        if (at < s.size()) s[at] = c;
        break;
    }
  }
  return s;
}

std::string RandomText(std::mt19937& random) {
  static const char kAlphabet[] = "0123456789abcdefABCDEFxX:::...%[]";
  std::string text;
  const int length = static_cast<int>(random() % 24);
  for (int i = 0; i < length; ++i) text += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return text;
}

// A bracketed address with a scope and a port in any notation, valid or not.
std::string RandomScopeAndPort(const Ipv6Address& a, std::mt19937& random) {
  static const char* const kPrefixes[] = {"", "", "0", "00", "0x", "0X", "0x0", "x"};
  static const char kDigits[] = "0123456789abcdefABCDEF";
  char text[256];
  std::uint32_t length = sizeof text;
  RtlIpv6AddressToStringExA(&a, 0, 0, text, &length);
  std::string s = "[";
  s.append(text);
  if (random() % 2 == 0) {
    s.append("%").append(kPrefixes[random() % 4]);
    s.append(std::to_string(random() % 5000000000ul));
  }
  s.append("]:");
  s += kPrefixes[random() % std::size(kPrefixes)];
  const int digits = static_cast<int>(random() % 7);
  for (int i = 0; i < digits; ++i) s += kDigits[random() % (random() % 2 == 0 ? 10 : 22)];
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: ipv6_text_compare TABLE [RANDOM_CASES]\n");
    return 2;
  }
  const long randomCases = argc > 2 ? std::atol(argv[2]) : 100000;
  long compared = 0;
  if (FILE* table = std::fopen(argv[1], "rb")) {
    char line[512];
    while (std::fgets(line, sizeof line, table) != nullptr) {
      std::string text = line;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      CompareParse(text);
      ++compared;
    }
    std::fclose(table);
  } else {
    std::printf("cannot open %s\n", argv[1]);
    return 2;
  }
  std::mt19937 random(20261222);
  for (long i = 0; i < randomCases; ++i, compared += 4) {
    const Ipv6Address a = RandomAddress(random);
    CompareFormat(a, 0, 0);
    CompareParse(FormattedWithNoise(a, random));
    CompareParse(RandomText(random));
    CompareParse(RandomScopeAndPort(a, random));
  }
  std::printf("%ld compared, %d differences\n", compared, gDifferences);
  return gDifferences == 0 ? 0 : 1;
}
