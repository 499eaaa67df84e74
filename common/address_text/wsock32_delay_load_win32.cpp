// Where wsock32 comes from. It is no KnownDLL, so a copy planted beside the
// program would be found before the system's and run inside it; one in the
// current folder comes after the system folder while safe DLL search is on
// (the default), before it when a machine turns that off. The program
// imports wsock32 delay-loaded, and the loader's hooks below keep that load
// to the system folder; the four functions are still called under their
// names, in their order.
#include <windows.h>
// After windows.h, which it needs.
#include <delayimp.h>

#include <cstring>

#include "ipv4_text.h"
#include "wsa_error_codes.h"

namespace {

// The first call into wsock32 is always the sockets start-up; when the
// library cannot be had, that start-up fails, and the program ends as it
// does for any failed start-up.
int ADDRESS_TEXT_CALL StartupWithoutLibrary(std::uint16_t, WsaData*) { return wsa_error::kSystemNotReady; }
static_assert(std::is_same_v<decltype(&StartupWithoutLibrary), decltype(&WSAStartup)>);

FARPROC WINAPI NoteDelayLoad(unsigned notice, PDelayLoadInfo) {
  // Just before the loader's own LoadLibrary: from here on, the system folder alone.
  if (notice == dliNotePreLoadLibrary) SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return nullptr;
}

FARPROC WINAPI NoteDelayLoadFailure(unsigned notice, PDelayLoadInfo info) {
  // A module without exports in the library's place, so that the function's
  // look-up fails too and is answered below, never by an exception.
  if (notice == dliFailLoadLib) return reinterpret_cast<FARPROC>(GetModuleHandleA(nullptr));
  if (notice == dliFailGetProc && info->dlp.fImportByName && std::strcmp(info->dlp.szProcName, "WSAStartup") == 0) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StartupWithoutLibrary));
  }
  return nullptr;
}

}  // namespace

// The loader's hook variables, which these definitions take the place of.
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = NoteDelayLoad;
PfnDliHook __pfnDliFailureHook2 = NoteDelayLoadFailure;
}
