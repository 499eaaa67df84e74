#pragma once
// For the layer's own tests, which run many programs in one process. It
// ships in both programs, uncalled: it must see the layer's state, which no
// other file does, and a few bytes are cheaper than making that state public.

// Puts both streams and the pending error back to their state at program start.
void ResetConsole();
