#include "ipv4_run.h"

#include "console.h"
#include "ipv4_range.h"
#include "ipv4_range_report.h"

namespace {

constexpr std::uint16_t kSocketsVersion = 0x0101;  // 1.1: major in the low byte

WsaData gStartupRecord;

std::string_view TextOf(Line line) { return {line.text, line.length}; }

// One pass of the dialogue, M2 to M6 of docs/design.md ("What is fixed"), in
// their fixed order; true when the user wants another.
bool RunPass() {
  const Ipv4Address address = ParseIpv4Text(PromptForLine("Enter IP Address:").text);
  const MaskAnswer mask = ParseMaskAnswer(PromptForLine("Enter subnet mask or prefix:").text);
  if (mask.dotted && !IsValidDottedMask(mask.Mask) &&
      IsYesAnswer(TextOf(PromptForLine("Invalid Subnet mask! Try again(Yes/No)?")))) {
    return true;
  }
  PrintIpv4RangeReport(ComputeIpv4Range(address, mask.Mask));
  return IsYesAnswer(TextOf(PromptForLine("Try again(Yes/No)?")));
}

}  // namespace

bool IsYesAnswer(std::string_view answer) {
  for (const char c : answer) {
    if (c == '\0') return false;
    if (c == 'Y' || c == 'y') return true;
  }
  return false;
}

// M1, the passes, M7.
void RunMorlet(SocketsStartup startup) {
  if (startup(kSocketsVersion, &gStartupRecord) != 0) {
    WriteLine("Error initializing winsock");
    EndProgram(1);
  }
  while (RunPass()) {
  }
  WSACleanup();
  EndProgram(0);
}
