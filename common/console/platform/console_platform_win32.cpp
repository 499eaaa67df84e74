#include <windows.h>

#include "console_platform.h"

namespace platform {
namespace {

HandleResult StandardHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE) return {0, GetLastError()};
  return {reinterpret_cast<SystemHandle>(handle), 0};
}

HANDLE AsHandle(SystemHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

HandleResult OpenStandardInput() { return StandardHandle(STD_INPUT_HANDLE); }

HandleResult OpenStandardOutput() { return StandardHandle(STD_OUTPUT_HANDLE); }

OutputKind QueryOutputKind(SystemHandle handle) {
  switch (GetFileType(AsHandle(handle))) {
    case FILE_TYPE_CHAR: return OutputKind::kCharacterDevice;
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE: return OutputKind::kFileOrPipe;
    default: return OutputKind::kUnknown;
  }
}

void CloseSystemHandle(SystemHandle handle) { CloseHandle(AsHandle(handle)); }

TransferResult ReadBytes(SystemHandle handle, std::uint8_t* buffer, std::uint32_t capacity) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle), buffer, capacity, &got, nullptr)) return {0, GetLastError()};
  return {got, 0};
}

TransferResult WriteBytes(SystemHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
  std::uint32_t done = 0;
  while (done < count) {
    DWORD put = 0;
    if (!WriteFile(AsHandle(handle), bytes + done, count - done, &put, nullptr)) return {done, GetLastError()};
    if (put == 0) return {done, windows_error::kWriteFault};
    done += put;
  }
  return {done, 0};
}

// The whole module path, so that its last part is the program's name from
// any folder: up to the long-path limit of 32,767 characters, at most two
// bytes each in an ANSI code page. A path that filled the buffer was cut.
std::size_t ProgramFileName(char* name, std::size_t capacity) {
  static char path[2 * 32768];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 0;
  const char* start = path + length;
  while (start > path && start[-1] != '\\' && start[-1] != '/') --start;
  std::size_t count = static_cast<std::size_t>(path + length - start);
  if (count > capacity) count = capacity;
  CopyMemory(name, start, count);
  return count;
}

std::uintptr_t ProgramLoadAddress() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)); }

void ExitProcessWithCode(int code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace platform
