#pragma once
// For the layer's own tests.

// Puts both streams and the pending error back to their state at program start.
void ResetConsole();
