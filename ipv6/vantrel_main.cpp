#include "console.h"
#include "ipv6_run.h"

int main() { return RunConsoleProgram(RunVantrel); }
