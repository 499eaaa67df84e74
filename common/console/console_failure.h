#pragma once
// How a console operation fails, for the console layer itself and its tests;
// the programs never call these. Every console operation ends with
// CheckConsole, which turns the first pending error into the failure report
// and ends the program; ReportFailure and ReportOutOfMemory report a failure
// of another kind. The report's place is the return address into their
// caller, the console operation, so that it names where in the layer the
// failure arose.
//
// ReportFailure is the layer's defined way to report a failure of the
// program's own work. Neither program has such a failure to report, so only
// the tests call it; it ships in both programs all the same, so that a report
// of that kind is the layer's, never a program's own.

#include <string_view>

void CheckConsole();
[[noreturn]] void ReportFailure(std::string_view kind, std::string_view message);
[[noreturn]] void ReportOutOfMemory();
