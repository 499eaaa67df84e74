#include "console.h"
#include "ipv4_dialogue.h"

int main() {
  return RunConsoleProgram([] { RunMorlet(WSAStartup); });
}
