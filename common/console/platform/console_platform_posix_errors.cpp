/*
 * Translates errno values through one switch, so that ENOENT, for example, becomes 2, which the
 * failure report words as "File not found".
 */
#include "console_platform_posix_errors.h"

#include <cerrno>

#include "windows_error_codes.h"

// Call it only after a failure: 0 has no case and would come back as kGenFailure.
std::uint32_t WindowsErrorCode(int error) {
  switch (error) {
    case ENOENT: return windows_error::kFileNotFound;
    // The limit of the process and that of the whole system share one code.
    case EMFILE:
    case ENFILE: return windows_error::kTooManyOpenFiles;
    case EISDIR: return windows_error::kInvalidFunction;  // as reading a directory gives on Windows
    case EPERM:
    case EACCES: return windows_error::kAccessDenied;
    case EBADF: return windows_error::kInvalidHandle;
    case ENOMEM: return windows_error::kNotEnoughMemory;
    case EROFS: return windows_error::kWriteProtect;
    case EINVAL: return windows_error::kInvalidParameter;
    case EPIPE: return windows_error::kBrokenPipe;
    case ENOSPC: return windows_error::kDiskFull;
    case EIO: return windows_error::kIoDevice;
    default: return windows_error::kGenFailure;  // a POSIX number means nothing on Windows
  }
}
