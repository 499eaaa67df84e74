"use strict";
// The program's module, compiled while the browser reads the rest of the page: from the block before this
// script, in base64. Every start of the program (Start again too) instantiates this one compilation.
window.programModule = (function () {
  const text = atob(document.getElementById("program-module").textContent.trim());
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return WebAssembly.compile(bytes);
})();
