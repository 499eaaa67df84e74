// A DLL that someone else planted: loaded into a process, it says so and ends
// it with an exit code of its own, before the program can say anything.
#include <windows.h>

namespace {

constexpr char kMarker[] = "planted library loaded\r\n";
constexpr UINT kPlantedExitCode = 86;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kMarker, sizeof kMarker - 1, &written, nullptr);
    ExitProcess(kPlantedExitCode);
  }
  return TRUE;
}

// For rundll32, which loads the library to call it; never reached.
extern "C" __declspec(dllexport) void CALLBACK PlantedEntry(HWND, HINSTANCE, LPSTR, int) {}
