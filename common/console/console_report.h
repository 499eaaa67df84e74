#pragma once
// The pieces of the failure report that need no system: the message of a
// console error and the place's digits.

#include <cstdint>
#include <string_view>

// The runtime's own I/O error codes. They share the pending console error with
// the Windows system error codes that the seam passes on, as they share the
// report's messages: Windows numbers only semaphore errors from 100 to 106,
// and no console operation gives one of those.
inline constexpr std::uint32_t kRuntimeErrorReadBeyondEnd = 100;
inline constexpr std::uint32_t kRuntimeErrorDiskFull = 101;
inline constexpr std::uint32_t kRuntimeErrorUnknownHandle = 105;
inline constexpr std::uint32_t kRuntimeErrorInvalidNumber = 106;

// The message of a console error; other codes are written into the buffer.
std::string_view ConsoleErrorMessage(std::uint32_t code, char (&buffer)[24]);

// The place of a failure report: the offset's low 32 bits as 8 upper-case hexadecimal digits.
void FormatFailurePlace(std::uintptr_t offset, char (&digits)[8]);
