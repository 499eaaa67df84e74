#pragma once
// The Windows Sockets error codes that WSAStartup answers with, under
// Windows' own names (WSA...), for the layer, the loader's hooks and the tests.

namespace wsa_error {

inline constexpr int kFault = 10014;                // WSAEFAULT: no record to write
inline constexpr int kSystemNotReady = 10091;       // WSASYSNOTREADY: the library cannot start
inline constexpr int kVersionNotSupported = 10092;  // WSAVERNOTSUPPORTED

}  // namespace wsa_error
