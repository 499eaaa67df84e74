#include "console_platform_posix_errors.h"

#include <cerrno>

#include "console_platform.h"

std::uint32_t WindowsErrorCode(int error) {
  switch (error) {
    case ENOENT: return 2;  // ERROR_FILE_NOT_FOUND
    case EMFILE:
    case ENFILE: return 4;  // ERROR_TOO_MANY_OPEN_FILES
    case EISDIR: return 1;  // ERROR_INVALID_FUNCTION, as reading a directory gives there
    case EPERM:
    case EACCES: return 5;   // ERROR_ACCESS_DENIED
    case EBADF: return 6;    // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;   // ERROR_NOT_ENOUGH_MEMORY
    case EROFS: return 19;   // ERROR_WRITE_PROTECT
    case EINVAL: return 87;  // ERROR_INVALID_PARAMETER
    case EPIPE: return platform::kErrorBrokenPipe;
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    case EIO: return 1117;    // ERROR_IO_DEVICE
    default: return 31;       // ERROR_GEN_FAILURE: a POSIX number means nothing on Windows
  }
}
