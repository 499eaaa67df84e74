#pragma once
// The Windows system error codes the console meets, under Windows' own names
// (ERROR_...): the Windows seam passes them on from the system, the POSIX and
// web seams fold errno into them, and the failure report names them, so that
// a report reads the same on every platform.

#include <cstdint>

namespace windows_error {

inline constexpr std::uint32_t kInvalidFunction = 1;    // ERROR_INVALID_FUNCTION: what reading a directory gives
inline constexpr std::uint32_t kFileNotFound = 2;       // ERROR_FILE_NOT_FOUND
inline constexpr std::uint32_t kPathNotFound = 3;       // ERROR_PATH_NOT_FOUND
inline constexpr std::uint32_t kTooManyOpenFiles = 4;   // ERROR_TOO_MANY_OPEN_FILES
inline constexpr std::uint32_t kAccessDenied = 5;       // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t kInvalidHandle = 6;      // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t kNotEnoughMemory = 8;    // ERROR_NOT_ENOUGH_MEMORY
inline constexpr std::uint32_t kWriteProtect = 19;      // ERROR_WRITE_PROTECT
inline constexpr std::uint32_t kWriteFault = 29;        // ERROR_WRITE_FAULT: also a write that took nothing
inline constexpr std::uint32_t kGenFailure = 31;        // ERROR_GEN_FAILURE
inline constexpr std::uint32_t kInvalidParameter = 87;  // ERROR_INVALID_PARAMETER
inline constexpr std::uint32_t kBrokenPipe = 109;       // ERROR_BROKEN_PIPE: a reader or writer that has gone
inline constexpr std::uint32_t kDiskFull = 112;         // ERROR_DISK_FULL
inline constexpr std::uint32_t kIoDevice = 1117;        // ERROR_IO_DEVICE

}  // namespace windows_error
