// Holds the project's own IPv6 text layer to the Windows system functions, in
// one process under Wine: a fixed table of texts, then seeded random texts and
// addresses. Every output of the parser is compared, after a rejected text
// too: each call starts from the same sentinel bytes on both sides, so that an
// output left untouched and one written as zero are told apart. Prints every
// difference; exits 1 if there is one.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ipv6_text.h"

extern "C" {
// The layer's entry points carry names of their own, so that they can be linked beside the system
// functions they are compared with.
std::int32_t ADDRESS_TEXT_CALL LayerIpv6StringToAddress(const char* text, Ipv6Address* address, std::uint32_t* scopeId,
                                                        std::uint16_t* port);
std::int32_t ADDRESS_TEXT_CALL LayerIpv6AddressToString(const Ipv6Address* address, std::uint32_t scopeId,
                                                        std::uint16_t port, char* buffer, std::uint32_t* length);
}

namespace {

int gDifferences = 0;
// Counts the texts that the system refuses, whatever the layer answers.
long gRejected = 0;

void Report(const std::string& what) {
  // The counter rises before the limit is tested, so from the 51st difference on nothing is
  // printed, but the total and the exit code still include it.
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
  // The length goes in as the buffer's size and comes back as the length of the text, so both
  // sides must start from the same value for the comparison below to mean anything.
  std::uint32_t systemLength = sizeof system;
  std::uint32_t layerLength = sizeof layer;
  const std::int32_t systemStatus = RtlIpv6AddressToStringExA(&a, scopeId, port, system, &systemLength);
  const std::int32_t layerStatus = LayerIpv6AddressToString(&a, scopeId, port, layer, &layerLength);
  if (systemStatus != layerStatus || systemLength != layerLength || std::strcmp(system, layer) != 0) {
    Report("format " + Hex(a) + " scope " + std::to_string(scopeId) + " port " + std::to_string(port) + ": system \"" +
           system + "\", layer \"" + layer + "\"");
  }
}

// The parser's status and its three outputs, from sentinel values.
struct ParseResult {
  std::int32_t status;
  Ipv6Address address;
  std::uint32_t scopeId;
  std::uint16_t port;

  bool operator==(const ParseResult&) const = default;
};

template <typename Parser>
ParseResult ParseFromSentinels(Parser parse, const std::string& text) {
  ParseResult result{};
  // The bytes run from A0 to AF, no two alike, so a byte copied from the wrong place shows up as
  // well as one left alone.
  for (int i = 0; i < 16; ++i) result.address.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  result.scopeId = 0xC5C5C5C5;
  result.port = 0xE7E7;
  result.status = parse(text.c_str(), &result.address, &result.scopeId, &result.port);
  return result;
}

std::string Describe(const ParseResult& r) {
  return (r.status == 0 ? "accepts " : "rejects ") + Hex(r.address) + " scope " + std::to_string(r.scopeId) + " port " +
         std::to_string(r.port);
}

void CompareParse(const std::string& text) {
  const ParseResult system = ParseFromSentinels(RtlIpv6StringToAddressExA, text);
  const ParseResult layer = ParseFromSentinels(LayerIpv6StringToAddress, text);
  if (!(system == layer)) Report("parse \"" + text + "\": system " + Describe(system) + ", layer " + Describe(layer));
  // The system's verdict decides what happens next. A refused text may leave sentinels in the
  // address, so it ends here; an accepted one is formatted twice from the system's outputs, once
  // bare and once with scope and port, even where the layer disagreed.
  if (system.status != 0) {
    ++gRejected;
    return;
  }
  CompareFormat(system.address, 0, 0);
  CompareFormat(system.address, system.scopeId, system.port);
}

// Addresses rich in the shapes the formatter treats specially.
Ipv6Address RandomAddress(std::mt19937& random) {
  // Zero fills four of the twelve places, so neighbouring zero groups, which the short form can
  // shorten to "::", turn up often. The other entries mix fixed values with groups of one to four
  // digits.
  static const unsigned kGroups[] = {0, 0, 0, 0, 1, 0xffff, 0x5efe, 0x200, 0xfe80, 0x2001, 0x100, 0xab};
  Ipv6Address a{};
  for (int g = 0; g < 8; ++g) {
    const unsigned value = random() % 3 == 0 ? random() & 0xffff : kGroups[random() % std::size(kGroups)];
    // Groups are stored high byte first: 0xfe80 becomes the bytes fe, 80.
    a.bytes[2 * g] = static_cast<std::uint8_t>(value >> 8);
    a.bytes[2 * g + 1] = static_cast<std::uint8_t>(value);
  }
  return a;
}

std::string Pick(std::mt19937& random, const std::vector<std::string>& choices) {
  // The list must not be empty, since its size is the divisor.
  return choices[random() % choices.size()];
}

std::string RandomGroup(std::mt19937& random) {
  static const char kDigits[] = "0123456789abcdefABCDEF";
  std::string group = random() % 8 == 0 ? Pick(random, {"0x", "0X", "00x", "0"}) : "";
  // Usually one to four digits, which is what a group may hold; one time in six the limit is
  // twelve, to reach groups that are too long.
  const int digits = 1 + static_cast<int>(random() % (random() % 6 == 0 ? 12 : 4));
  // The first 10 characters are the decimal digits and all 22 add the letters in both cases, so
  // about half the draws are sure to be decimal.
  for (int i = 0; i < digits; ++i) group += kDigits[random() % (random() % 2 == 0 ? 10 : 22)];
  return group;
}

std::string RandomDottedPart(std::mt19937& random) {
  switch (random() % 6) {
    case 0: return Pick(random, {"0", "00", "000", "0000", "255", "256", "299", "999", "1000", "", "-1", "0x1"});
    case 1: return std::to_string(random() % 100000);
    // Four draws in six stay within 0 to 255, so that many tails are valid as a whole and the
    // comparison gets past their first part.
    default: return std::to_string(random() % 256);
  }
}

std::string RandomDottedTail(std::mt19937& random) {
  // Four parts are the valid count; one tail in five has one to six instead.
  const int parts = random() % 5 == 0 ? 1 + static_cast<int>(random() % 6) : 4;
  std::string tail;
  for (int i = 0; i < parts; ++i) tail += (i > 0 ? "." : "") + RandomDottedPart(random);
  if (random() % 8 == 0) tail += ".";
  return tail;
}

// Up to nine groups with "::" in none, one or two places, and now and then a
// dotted tail: every shape of the address part, good or bad.
std::string RandomAddressPart(std::mt19937& random) {
  const int groups = static_cast<int>(random() % 10);
  // A gap at g stands before group g, and one equal to the number of groups stands at the end; -1
  // means none.
  const int gap = random() % 3 == 0 ? -1 : static_cast<int>(random() % (groups + 1));
  const int secondGap = random() % 12 == 0 ? static_cast<int>(random() % (groups + 1)) : -1;
  const bool dotted = random() % 4 == 0;
  std::string text;
  // The loop takes one step beyond the last group so that a gap can close the text. With two
  // groups and the gap at 2 it writes a group, ":", a group, then "::" and leaves; with no groups
  // and the gap at 0 the text is just "::".
  for (int g = 0; g <= groups; ++g) {
    // If both gaps fall on the same place, only one "::" is written.
    if (g == gap || g == secondGap) {
      text += "::";
    } else if (g > 0 && g < groups) {
      text += random() % 40 == 0 ? Pick(random, {":::", "", ";"}) : ":";
    }
    if (g == groups) break;
    // Only the last group can be replaced by a dotted tail.
    text += g == groups - 1 && dotted ? RandomDottedTail(random) : RandomGroup(random);
  }
  return text;
}

std::string RandomScope(std::mt19937& random) {
  return "%" + (random() % 4 == 0 ? Pick(random, {"", "0", "00", "01", "4294967295", "4294967296", "99999999999", "x",
                                                  "%1", "1x", "-1", " 1"})
                                  : std::to_string(random() % 100000));
}

// A port in any notation, its digits drawn from every base's range.
std::string RandomPortDigits(std::mt19937& random) {
  static const char kDigits[] = "0123456789abcdefABCDEF";
  // The empty prefix is listed twice to make plain decimal digits more frequent.
  std::string port = Pick(random, {"", "", "0", "00", "0x", "0X", "0x0", "x"});
  const int digits = static_cast<int>(random() % 7);
  for (int i = 0; i < digits; ++i) port += kDigits[random() % (random() % 2 == 0 ? 10 : 22)];
  return port;
}

std::string RandomPort(std::mt19937& random) {
  switch (random() % 3) {
    case 0:
      return ":" + Pick(random, {"", "0", "00", "080", "0x", "0x10", "0X1fFf", "0xffff", "0x10000", "65535", "65536",
                                 "0177777", "0200000", "1x", " 1", "-1", ":1"});
    case 1: return ":" + RandomPortDigits(random);
    default: return ":" + std::to_string(random() % 70000);
  }
}

// Brackets in place, missing, doubled or misplaced around the address part.
std::string WithScopeAndPort(std::mt19937& random, std::string text) {
  // The scope is added before the brackets, so in the well-formed cases it ends up inside them, as
  // in "[fe80::1%5]:80".
  if (random() % 3 == 0) text += RandomScope(random);
  switch (random() % 8) {
    case 0: return "[" + text + "]" + RandomPort(random);
    case 1: return "[" + text + "]";
    case 2: return "[" + text;
    case 3: return text + "]" + (random() % 2 == 0 ? RandomPort(random) : "");
    case 4: return Pick(random, {"[[", "[ ", " [", "]"}) + text + Pick(random, {"]", "]]", "] ", ""});
    // Cases 5 to 7 come here, so three texts in eight get no brackets.
    default: return text;
  }
}

// A valid or nearly valid text, then a blank, a stray character, a cut or
// nothing at all.
std::string RandomShapedText(std::mt19937& random) {
  std::string text = WithScopeAndPort(random, RandomAddressPart(random));
  // Bytes above 127 among them: char is signed on x86-64, unsigned on ARM.
  static const char kStray[] = " \t.:%[]xXg-+0f9\x80\xe9\xff";
  switch (random() % 6) {
    // The position may equal the size, which appends. The terminator of kStray is left out of the
    // draw, because a NUL would end the text early for the parsers, which take a C string.
    case 0: text.insert(random() % (text.size() + 1), 1, kStray[random() % (sizeof kStray - 1)]); break;
    // The new size is at most the old one, so this only cuts, possibly down to an empty text.
    case 1: text.resize(random() % (text.size() + 1)); break;
    default: break;
  }
  return text;
}

std::string FormattedWithNoise(const Ipv6Address& a, std::mt19937& random) {
  char text[256];
  std::uint32_t length = sizeof text;
  // Three texts in four have no scope and about two in three no port, so the bare form stays the
  // most common one.
  RtlIpv6AddressToStringExA(&a, random() % 4 == 0 ? random() % 70000 : 0,
                            static_cast<std::uint16_t>(random() % 3 == 0 ? random() : 0), text, &length);
  std::string s = text;
  static const char kNoise[] = "0123456789abcdefABCDEFxX:.%[] ";
  const int edits = static_cast<int>(random() % 3);
  // Zero to two edits keep the text close to valid; an erase can empty it, which ends the loop.
  for (int i = 0; i < edits && !s.empty(); ++i) {
    // One past the last character is a valid place for an insertion only, so the erase and the
    // replacement below test for it and then change nothing.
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
  // Colons and dots are repeated to be drawn more often than a single digit.
  static const char kAlphabet[] = "0123456789abcdefABCDEFxX:::...%[]";
  std::string text;
  const int length = static_cast<int>(random() % 24);
  for (int i = 0; i < length; ++i) text += kAlphabet[random() % (sizeof kAlphabet - 1)];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: ipv6_text_compare TABLE [RANDOM_CASES [SEED]]\n");
    return 2;
  }
  // A count that is not a number reads as 0, which leaves only the table to be compared.
  const long randomCases = argc > 2 ? std::atol(argv[2]) : 100000;
  long compared = 0;
  if (FILE* table = std::fopen(argv[1], "rb")) {
    char line[512];
    while (std::fgets(line, sizeof line, table) != nullptr) {
      // The file is opened in binary, so a CR before the LF arrives too and both are stripped. A
      // line of more than 511 characters is read as several texts.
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
  // The default seed is fixed, so runs without a seed argument draw from the same sequence;
  // another seed explores other texts.
  std::mt19937 random(argc > 3 ? static_cast<std::uint32_t>(std::atol(argv[3])) : 20261222u);
  // Each round counts one format and five parses; the formats that CompareParse adds for accepted
  // texts are not counted.
  for (long i = 0; i < randomCases; ++i, compared += 6) {
    const Ipv6Address a = RandomAddress(random);
    CompareFormat(a, 0, 0);
    // The address just formatted is also the source of this text and of the last one in the round.
    CompareParse(FormattedWithNoise(a, random));
    CompareParse(RandomText(random));
    CompareParse(RandomShapedText(random));
    CompareParse(RandomShapedText(random));
    CompareParse(WithScopeAndPort(random, FormattedWithNoise(a, random)));
  }
  std::printf("%ld compared, %ld of them rejected texts, %d differences\n", compared, gRejected, gDifferences);
  return gDifferences == 0 ? 0 : 1;
}
