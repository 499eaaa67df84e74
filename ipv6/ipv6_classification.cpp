/*
 * Tests the leading bytes of run.Address, compares the whole with ::1, and writes the answers and
 * three hexadecimal fields to the console. The address must already be filled in, and nothing in
 * the run is changed. Only the loopback line depends on its test; the others are written for every
 * address.
 */
#include "ipv6_classification.h"

#include "console.h"
#include "ipv6_text_forms.h"

namespace {

void WriteYesNoLine(std::string_view label, bool answer) {
  WriteText(label);
  WriteText(answer ? "Yes" : "No");
  EndLine();
}

void WriteHexFieldLine(std::string_view label, const Ipv6Address& a, int first, int last) {
  WriteText(label);
  for (int i = first; i <= last; ++i) WriteText(AsText(HexByte(a.bytes[i])));
  EndLine();
}

}  // namespace

bool IsIpv6Loopback(const Ipv6Address& a) { return a == kIpv6Loopback; }

// Leaves 0xFC and 0xFD, the two first bytes that share the seven prefix bits.
bool IsLocalUnicast(const Ipv6Address& a) { return a.bytes[0] > 0xFB && a.bytes[0] < 0xFE; }

bool IsLinkLocal(const Ipv6Address& a) { return a.bytes[0] == 0xFE && a.bytes[1] == 0x80; }

bool HasLBit(const Ipv6Address& a) { return (a.bytes[0] & 0x01) != 0; }

void PrintIpv6Classification(const Ipv6RunValues& run) {
  const Ipv6Address& a = run.Address;
  if (IsIpv6Loopback(a)) WriteLine("This is a loopback address");
  WriteYesNoLine("Is part of a Local Unicast Network:", IsLocalUnicast(a));
  WriteYesNoLine("Is link-local address:", IsLinkLocal(a));
  WriteYesNoLine("Prefix L bit:", HasLBit(a));
  WriteHexFieldLine("GlobalID:$", a, 1, 5);
  WriteHexFieldLine("Subnet ID:$", a, 6, 7);
  WriteHexFieldLine("Interface ID:$", a, 8, 15);
}
