#pragma once
// For the layer's own tests: puts both streams and the pending error back to
// their state at program start.
void ResetConsole();
