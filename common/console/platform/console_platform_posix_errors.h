#pragma once
// The Windows system error code of each errno value the POSIX console seam can
// meet, so that failure reports read the same on both platforms; any other
// value folds into ERROR_GEN_FAILURE. Kept apart from the system calls so that
// tests can check it.

#include <cstdint>

std::uint32_t WindowsErrorCode(int error);
