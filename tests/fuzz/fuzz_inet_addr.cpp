// The project's inet_addr: what follows a blank never matters, and every
// address it yields formats to a text that parses back to the same value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ipv4_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::uint32_t value = inet_addr(text.c_str());
  const std::size_t blank = text.find_first_of(" \t\n\v\f\r");
  if (blank != std::string::npos && blank > 0 && inet_addr(text.substr(0, blank).c_str()) != value) std::abort();
  Ipv4Address address;
  std::memcpy(address.bytes, &value, sizeof address.bytes);
  const std::string formatted = inet_ntoa(address);
  if (formatted.size() > 15 || inet_addr(formatted.c_str()) != value) std::abort();
  return 0;
}
