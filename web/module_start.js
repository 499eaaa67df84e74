"use strict";
// The program's module, from the block before this script, in base64: compiled at once, so that the
// program asks its first question while the page is still read, before the page is first laid out.
// Every start of the program (Start again too) instantiates this one compilation.
window.programModule = (function () {
  const base64 = document.getElementById("program-module").textContent.trim();
  // The engine's own decoder where it has one: the loop is a millisecond of a cold start.
  if (Uint8Array.fromBase64) return new WebAssembly.Module(Uint8Array.fromBase64(base64));
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return new WebAssembly.Module(bytes);
})();
