// The console seam's host under node: the process's own standard input and
// output, so that the tests run the very build the pages run. Linked into the
// programs for node (emscripten's --js-library); console_host_page.js is its
// twin for a page. Errors come back as minus an errno value of emscripten's.
mergeInto(LibraryManager.library, {
  // Up to capacity bytes of the input there is now; 0 at its end, minus EAGAIN when there is none yet.
  WebReadAvailable__deps: ["$ERRNO_CODES"],
  WebReadAvailable: function (buffer, capacity) {
    try {
      return require("fs").readSync(0, HEAPU8, buffer, capacity, null);
    } catch (error) {
      return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
    }
  },

  // Node cannot wait for a descriptor to be ready: the wait is the pause, on a timer, which keeps node's
  // event loop going.
  WebWaitForInput__deps: ["$Asyncify"],
  WebWaitForInput: function (pause) {
    return Asyncify.handleAsync(() => new Promise((resolve) => setTimeout(resolve, pause)));
  },

  // Some of the bytes written; minus EAGAIN when a non-blocking output is full.
  WebWriteOutput__deps: ["$ERRNO_CODES"],
  WebWriteOutput: function (bytes, count) {
    try {
      return require("fs").writeSync(1, HEAPU8, bytes, count);
    } catch (error) {
      return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
    }
  },

  // A pause that keeps the program where it is: a write does not unwind, and node lets its main thread wait so.
  WebPause: function (milliseconds) {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
  },

  // 0 for a terminal, 1 for a file or a pipe, 2 for anything else.
  WebOutputKind: function () {
    try {
      const status = require("fs").fstatSync(1);
      if (status.isCharacterDevice()) return 0;
      return status.isFile() || status.isFIFO() || status.isSocket() ? 1 : 2;
    } catch {
      return 2;
    }
  },

  // The script's file name.
  WebProgramFileName: function (name, capacity) {
    const fileName = require("path").basename(process.argv[1] || "");
    const bytes = new TextEncoder().encode(fileName).subarray(0, capacity);
    HEAPU8.set(bytes, name);
    return bytes.length;
  },

  // Under node the program's end is the process's, which the exit that follows makes.
  WebShowEnd: function () {},
});
