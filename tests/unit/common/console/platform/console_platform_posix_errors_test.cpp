#include "console_platform_posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace {

// Windows' own numbers (System Error Codes), since a failure report shows them.
TEST(WindowsErrorCode, EachKnownErrnoAndOneCodeForTheRest) {
  const std::pair<int, std::uint32_t> cases[] = {
      {ENOENT, 2},                 // ERROR_FILE_NOT_FOUND
      {EMFILE, 4},                 // ERROR_TOO_MANY_OPEN_FILES
      {ENFILE, 4},   {EISDIR, 1},  // ERROR_INVALID_FUNCTION
      {EPERM, 5},                  // ERROR_ACCESS_DENIED
      {EACCES, 5},   {EBADF, 6},   // ERROR_INVALID_HANDLE
      {ENOMEM, 8},                 // ERROR_NOT_ENOUGH_MEMORY
      {EROFS, 19},                 // ERROR_WRITE_PROTECT
      {EINVAL, 87},                // ERROR_INVALID_PARAMETER
      {EPIPE, 109},                // ERROR_BROKEN_PIPE
      {ENOSPC, 112},               // ERROR_DISK_FULL
      {EIO, 1117},                 // ERROR_IO_DEVICE
      {ENXIO, 31},                 // ERROR_GEN_FAILURE, for every other errno
      {EAGAIN, 31},  {0, 31},     {-1, 31}, {100000, 31},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(WindowsErrorCode(error), code) << "errno " << error;
}

}  // namespace
