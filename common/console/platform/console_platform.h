#pragma once
// The operating system's console and process services behind the console
// layer. One implementation per platform; errors come back as Windows system
// error codes on every platform (windows_error_codes.h), so reports read the
// same everywhere.

#include <cstddef>
#include <cstdint>

#include "windows_error_codes.h"

namespace platform {

using SystemHandle = std::intptr_t;

struct HandleResult {
  SystemHandle handle;
  std::uint32_t error;  // 0 when the handle was supplied
};

struct TransferResult {
  std::uint32_t bytes;
  std::uint32_t error;  // 0 on success; a read of 0 bytes without error is the end
};

enum class OutputKind { kCharacterDevice, kFileOrPipe, kUnknown };

// Each opened once, at its first use; on POSIX opening standard output also
// makes a write to a reader that has gone fail instead of ending the process.
HandleResult OpenStandardInput();
HandleResult OpenStandardOutput();
OutputKind QueryOutputKind(SystemHandle handle);
void CloseSystemHandle(SystemHandle handle);

// Delivers what a Windows user's input would hold: off Windows a line ended by
// a LF alone arrives as one ended by CR LF.
TransferResult ReadBytes(SystemHandle handle, std::uint8_t* buffer, std::uint32_t capacity);
// Writes all bytes or fails.
TransferResult WriteBytes(SystemHandle handle, const std::uint8_t* bytes, std::uint32_t count);

// The running program's file name, without its directory; its length.
std::size_t ProgramFileName(char* name, std::size_t capacity);
std::uintptr_t ProgramLoadAddress();
[[noreturn]] void ExitProcessWithCode(int code);

}  // namespace platform
