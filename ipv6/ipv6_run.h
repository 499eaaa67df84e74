#pragma once
// The whole run of vantrel, from the first question to the end of the program.

[[noreturn]] void RunVantrel();
