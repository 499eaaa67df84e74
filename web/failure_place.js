// The place a failure report names: the offset in the module of the call
// that failed, read from the engine's own stack, where V8 (Chromium, node)
// and SpiderMonkey (Firefox) write a WebAssembly frame as
// "wasm-function[N]:0xOFFSET". JavaScriptCore (WebKit, Safari) writes no
// offset: there the place is 0. Linked into the pages and the node programs
// (emscripten's --js-library) in place of emscripten's own, which would parse
// the whole module at every start to convert offsets no engine here gives.
mergeInto(LibraryManager.library, {
  // Nothing of emscripten's own: its version needs the converter.
  emscripten_return_address__deps: [],
  // level 0 is the caller of the function that asks; its frame is the one after that function's.
  emscripten_return_address: function (level) {
    const frames = new Error().stack.split("\n").filter((frame) => /wasm-function\[\d+\]/.test(frame));
    const found = /wasm-function\[\d+\]:(0x[0-9a-f]+)/i.exec(frames[level + 1] || "");
    return found ? Number(found[1]) : 0;
  },
});
