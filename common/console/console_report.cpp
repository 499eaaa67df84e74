/*
 * Words an error code as a fixed message or as "I/O error " with its number, and writes a place as
 * hexadecimal digits.
 */
#include "console_report.h"

#include <cstring>

#include "decimal_text.h"
#include "windows_error_codes.h"

std::string_view ConsoleErrorMessage(std::uint32_t code, char (&buffer)[24]) {
  switch (code) {
    case windows_error::kFileNotFound: return "File not found";
    case windows_error::kPathNotFound: return "Invalid filename";
    case windows_error::kTooManyOpenFiles: return "Too many open files";
    case windows_error::kAccessDenied: return "File access denied";
    case kRuntimeErrorReadBeyondEnd: return "Read beyond end of file";
    case kRuntimeErrorDiskFull: return "Disk full";
    case kRuntimeErrorInvalidNumber: return "Invalid numeric input";
    default: break;
  }
  // Ten characters and at most ten digits fit the 24 bytes. The view returned points into buffer,
  // which must outlive it.
  std::memcpy(buffer, "I/O error ", 10);
  char digits[20];
  const std::string_view number = FormatDecimal(code, digits);
  std::memcpy(buffer + 10, number.data(), number.size());
  return {buffer, 10 + number.size()};
}

void FormatFailurePlace(std::uintptr_t offset, char (&digits)[8]) {
  // Filled from the right, without a terminating zero: 0x1A3F gives 00001A3F.
  for (int i = 7; i >= 0; --i, offset >>= 4) digits[i] = "0123456789ABCDEF"[offset & 15];
}
