// The console seam's host in a page: the page's console script
// (console.js) hands over what the user typed and shows what is written.
// Linked into the pages (emscripten's --js-library); console_host_node.js is
// its twin for node.
mergeInto(LibraryManager.library, {
  // Up to capacity bytes of what the user has given; minus EAGAIN when there is none yet.
  WebReadAvailable__deps: ["$ERRNO_CODES"],
  WebReadAvailable: function (buffer, capacity) {
    const bytes = Module["consoleTake"](capacity);
    if (bytes === null) return -ERRNO_CODES.EAGAIN;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
  },

  // Until the user gives a line, or the page has drawn what came before; without blocking the page.
  WebWaitForInput__deps: ["$Asyncify"],
  WebWaitForInput: function () {
    return Asyncify.handleAsync(() => Module["consoleWait"]());
  },

  // The page takes every byte.
  WebWriteOutput: function (bytes, count) {
    Module["consoleWrite"](HEAPU8.slice(bytes, bytes + count));
    return count;
  },

  // Never called: the page is never full.
  WebPause: function () {},

  // The page is a console.
  WebOutputKind: function () {
    return 0;
  },

  // The last part of the page's address, decoded.
  WebProgramFileName: function (name, capacity) {
    let fileName = location.pathname.substring(location.pathname.lastIndexOf("/") + 1);
    try {
      fileName = decodeURIComponent(fileName);
    } catch {
      // A malformed escape is shown as it stands.
    }
    const bytes = new TextEncoder().encode(fileName).subarray(0, capacity);
    HEAPU8.set(bytes, name);
    return bytes.length;
  },

  // The end of the program is the page's to show, and its run stops there for good: it waits for
  // nothing, so nothing is unwound by throwing.
  WebShowEnd__deps: ["$Asyncify"],
  WebShowEnd: function (code) {
    return Asyncify.handleAsync(() => {
      Module["consoleExit"](code);
      return new Promise(() => {});
    });
  },
});
