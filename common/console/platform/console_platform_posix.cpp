#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console_platform.h"
#include "console_platform_posix_errors.h"
#include "console_platform_posix_line_ends.h"

extern "C" char __executable_start;  // provided by the linker

namespace platform {
namespace {

PendingInput gPendingInput;

// A descriptor inherited in non-blocking mode must still behave as a blocking one.
bool WaitUntilReady(int fd, short events) {
  pollfd entry{fd, events, 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

ssize_t ReadRetrying(int fd, std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(fd, buffer, capacity);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitUntilReady(fd, POLLIN)) return -1;
  }
}

}  // namespace

HandleResult OpenStandardInput() { return {STDIN_FILENO, 0}; }

HandleResult OpenStandardOutput() {
  // A reader that has gone must fail the write, not kill the program.
  signal(SIGPIPE, SIG_IGN);
  return {STDOUT_FILENO, 0};
}

OutputKind QueryOutputKind(SystemHandle handle) {
  struct stat status {};
  if (fstat(static_cast<int>(handle), &status) != 0) return OutputKind::kUnknown;
  // A terminal is a character device, as the Windows console is: what is
  // written to it must show at once.
  if (S_ISCHR(status.st_mode)) return OutputKind::kCharacterDevice;
  if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    return OutputKind::kFileOrPipe;
  }
  return OutputKind::kUnknown;
}

void CloseSystemHandle(SystemHandle handle) { close(static_cast<int>(handle)); }

// Every kind of input alike: a terminal, a pipe, a file or a socket.
TransferResult ReadBytes(SystemHandle handle, std::uint8_t* buffer, std::uint32_t capacity) {
  const auto readSystem = [handle](std::uint8_t* bytes, std::uint32_t most) -> TransferResult {
    const ssize_t got = ReadRetrying(static_cast<int>(handle), bytes, most);
    if (got < 0) return {0, WindowsErrorCode(errno)};
    return {static_cast<std::uint32_t>(got), 0};
  };
  return ReadWithWindowsLineEnds(gPendingInput, readSystem, buffer, capacity);
}

TransferResult WriteBytes(SystemHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t put = write(static_cast<int>(handle), bytes + done, count - done);
    if (put == 0) return {done, windows_error::kWriteFault};  // nothing taken: trying again would loop for ever
    if (put > 0) {
      done += static_cast<std::uint32_t>(put);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitUntilReady(static_cast<int>(handle), POLLOUT)) return {done, WindowsErrorCode(errno)};
    } else if (errno != EINTR) {
      return {done, WindowsErrorCode(errno)};
    }
  }
  return {done, 0};
}

// The mark the kernel puts after the link of a program whose file was removed
// or replaced while it runs (as a package upgrade does): no part of the name
// the program was loaded by, which Windows names.
constexpr char kRemovedMark[] = " (deleted)";
constexpr ssize_t kRemovedMarkLength = sizeof kRemovedMark - 1;

// A file that is truly named so keeps its name: only a file with no link left is removed.
ssize_t WithoutRemovedMark(const char* link, ssize_t length) {
  struct stat file {};
  if (length <= kRemovedMarkLength) return length;
  if (std::memcmp(link + length - kRemovedMarkLength, kRemovedMark, kRemovedMarkLength) != 0) return length;
  if (stat("/proc/self/exe", &file) != 0 || file.st_nlink != 0) return length;
  return length - kRemovedMarkLength;
}

// The file /proc/self/exe links to; without /proc, the path the program was
// started by, which the kernel hands every program (AT_EXECFN).
std::size_t ProgramFileName(char* name, std::size_t capacity) {
  char link[PATH_MAX];
  const char* path = link;
  ssize_t length = WithoutRemovedMark(link, readlink("/proc/self/exe", link, sizeof link));
  if (length <= 0) {
    path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (path == nullptr) return 0;
    length = static_cast<ssize_t>(std::strlen(path));
  }
  const char* start = path + length;
  while (start > path && start[-1] != '/') --start;
  const auto count = std::min(static_cast<std::size_t>(path + length - start), capacity);
  std::memcpy(name, start, count);
  return count;
}

std::uintptr_t ProgramLoadAddress() { return reinterpret_cast<std::uintptr_t>(&__executable_start); }

// exit, not _exit: a leak check run at exit must see the end.
void ExitProcessWithCode(int code) { std::exit(code); }

}  // namespace platform
