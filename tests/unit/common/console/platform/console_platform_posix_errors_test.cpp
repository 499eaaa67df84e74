/*
 * Checks the mapping from errno values to Windows error codes. Some values share a code, such as
 * EMFILE and ENFILE.
 */
#include "console_platform_posix_errors.h"

#include "windows_error_codes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace {

TEST(WindowsErrorCode, EachKnownErrnoAndOneCodeForTheRest) {
  using namespace windows_error;
  // ENXIO, EAGAIN, 0, a negative number and one far out of range all give kGenFailure, so a caller
  // gets a code whatever it passes.
  const std::pair<int, std::uint32_t> cases[] = {
      {ENOENT, kFileNotFound}, {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles}, {EISDIR, kInvalidFunction},
      {EPERM, kAccessDenied},  {EACCES, kAccessDenied},     {EBADF, kInvalidHandle},     {ENOMEM, kNotEnoughMemory},
      {EROFS, kWriteProtect},  {EINVAL, kInvalidParameter}, {EPIPE, kBrokenPipe},        {ENOSPC, kDiskFull},
      {EIO, kIoDevice},        {ENXIO, kGenFailure},        {EAGAIN, kGenFailure},       {0, kGenFailure},
      {-1, kGenFailure},       {100000, kGenFailure},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(WindowsErrorCode(error), code) << "errno " << error;
}

}  // namespace
