// Holds the project's own inet_addr and inet_ntoa to the Windows sockets
// library, in one process under Wine: a fixed table of texts, then seeded
// random ones. Prints every difference; exits 1 if there is one.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ipv4_text.h"

extern "C" {
std::uint32_t ADDRESS_TEXT_CALL LayerInetAddr(const char* text);
char* ADDRESS_TEXT_CALL LayerInetNtoa(Ipv4Address address);
int ADDRESS_TEXT_CALL LayerWsaStartup(std::uint16_t versionRequested, WsaData* record);
int ADDRESS_TEXT_CALL LayerWsaCleanup();
}

namespace {

int gDifferences = 0;

void Report(const std::string& what) {
  if (++gDifferences <= 50) std::printf("%s\n", what.c_str());
}

void CompareParse(const std::string& text) {
  const std::uint32_t system = inet_addr(text.c_str());
  const std::uint32_t layer = LayerInetAddr(text.c_str());
  if (system != layer) {
    char line[600];
    std::snprintf(line, sizeof line, "inet_addr \"%s\": system %08x, layer %08x", text.c_str(), system, layer);
    Report(line);
  }
}

void CompareFormat(std::uint32_t value) {
  Ipv4Address address;
  std::memcpy(address.bytes, &value, 4);
  const std::string system = inet_ntoa(address);
  const std::string layer = LayerInetNtoa(address);
  if (system != layer) Report("inet_ntoa " + system + " vs " + layer);
}

// Texts in every form the parser knows, with the numbers around its limits.
std::string RandomText(std::mt19937& random) {
  static const char* const kPieces[] = {
      "0", "1", "7", "8", "00", "08", "010", "255", "256", "0377", "0400", "0x", "0xff", "0X1F", "0xg", "65535",
      "65536", "16777215", "16777216", "4294967295", "4294967296", "99999999999", "0x100000000", "", " ", "\t", "\n",
      "a", "-1", "+1", "1e3", "xyz", "\r", "\v",
      // The bytes next to each digit range.
      "/", ":", ";", "@", "[", "`", "g", "G", "0x/", "0x:", "0x@", "0xG", "0x`", "0xg", "07", "08", "09",
      // Bytes above 127: char is signed on x86-64, unsigned on ARM.
      "\x80", "\xe9", "\xff", "1\xff"};
  std::string text;
  const int parts = static_cast<int>(random() % 6);
  for (int i = 0; i < parts; ++i) {
    if (i > 0) text += random() % 8 == 0 ? " " : ".";
    text += random() % 2 == 0 ? kPieces[random() % std::size(kPieces)] : std::to_string(random() % 300);
  }
  if (random() % 6 == 0) text.insert(0, " ");
  if (random() % 4 == 0) text += kPieces[random() % std::size(kPieces)];
  return text;
}

// Status and every byte of the record, filled with a sentinel before each
// call, for every version word there is; then the status without a record.
// Each start-up that succeeds is cleaned up at once, and the statuses of the
// clean-ups are compared too.
void CompareStartup(unsigned version) {
  const auto requested = static_cast<std::uint16_t>(version);
  WsaData system;
  WsaData layer;
  std::memset(&system, 0x55, sizeof system);
  std::memset(&layer, 0x55, sizeof layer);
  const int systemStatus = WSAStartup(requested, &system);
  const int layerStatus = LayerWsaStartup(requested, &layer);
  const int systemCleanup = systemStatus == 0 ? WSACleanup() : 0;
  const int layerCleanup = layerStatus == 0 ? LayerWsaCleanup() : 0;
  const int systemNull = WSAStartup(requested, nullptr);
  const int layerNull = LayerWsaStartup(requested, nullptr);
  const auto* s = reinterpret_cast<const unsigned char*>(&system);
  const auto* l = reinterpret_cast<const unsigned char*>(&layer);
  std::size_t firstDifference = 0;
  while (firstDifference < sizeof system && s[firstDifference] == l[firstDifference]) ++firstDifference;
  if (systemStatus != layerStatus || systemCleanup != layerCleanup || systemNull != layerNull ||
      firstDifference != sizeof system) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "WSAStartup %04x: system %d (clean-up %d, no record %d), layer %d (clean-up %d, no record %d); "
                  "record bytes first differ at %zu of %zu",
                  version, systemStatus, systemCleanup, systemNull, layerStatus, layerCleanup, layerNull,
                  firstDifference, sizeof system);
    Report(line);
  }
}

void CompareStartups() {
  for (unsigned version = 0; version <= 0xFFFF; ++version) CompareStartup(version);
  // With every start-up cleaned up, one more clean-up is refused on both.
  const int systemCleanup = WSACleanup();
  const int layerCleanup = LayerWsaCleanup();
  if (systemCleanup != layerCleanup) {
    Report("WSACleanup with no start-up left: system " + std::to_string(systemCleanup) + ", layer " +
           std::to_string(layerCleanup));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: ipv4_text_compare TABLE [RANDOM_CASES]\n");
    return 2;
  }
  WsaData record;
  if (WSAStartup(0x0101, &record) != 0) {
    std::printf("WSAStartup failed\n");
    return 2;
  }
  const long randomCases = argc > 2 ? std::atol(argv[2]) : 100000;
  long compared = 0;
  FILE* table = std::fopen(argv[1], "rb");
  if (table == nullptr) {
    std::printf("cannot open %s\n", argv[1]);
    return 2;
  }
  char line[512];
  while (std::fgets(line, sizeof line, table) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The table writes a blank as \s and a tab as \t, so that they show.
    for (std::size_t at; (at = text.find("\\s")) != std::string::npos;) text.replace(at, 2, " ");
    for (std::size_t at; (at = text.find("\\t")) != std::string::npos;) text.replace(at, 2, "\t");
    CompareParse(text);
    ++compared;
  }
  std::fclose(table);
  std::mt19937 random(20261222);
  for (long i = 0; i < randomCases; ++i, compared += 2) {
    CompareParse(RandomText(random));
    CompareFormat(static_cast<std::uint32_t>(random()));
  }
  WSACleanup();
  CompareStartups();
  compared += 0x10000;
  std::printf("%ld compared, %d differences\n", compared, gDifferences);
  return gDifferences == 0 ? 0 : 1;
}
