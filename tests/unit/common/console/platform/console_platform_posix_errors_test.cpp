#include "console_platform_posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace {

TEST(WindowsErrorCode, EachKnownErrnoAndOneCodeForTheRest) {
  const std::pair<int, std::uint32_t> cases[] = {
      {ENOENT, 2}, {EMFILE, 4}, {ENFILE, 4},  {EISDIR, 1},  {EPERM, 5},   {EACCES, 5},
      {EBADF, 6},  {ENOMEM, 8}, {EROFS, 19},  {EINVAL, 87}, {EPIPE, 109}, {ENOSPC, 112},
      {EIO, 1117}, {ENXIO, 31}, {EAGAIN, 31}, {0, 31},      {-1, 31},     {100000, 31},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(WindowsErrorCode(error), code) << "errno " << error;
}

}  // namespace
