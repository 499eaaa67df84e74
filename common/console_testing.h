#pragma once
// For the layer's own tests.

#include <cstdint>

// Puts both streams and the pending error back to their state at program start.
void ResetConsole();

// The place of a failure report: the offset's low 32 bits as 8 upper-case hexadecimal digits.
void FormatFailurePlace(std::uintptr_t offset, char (&digits)[8]);
