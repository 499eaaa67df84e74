// The pages' script, the seam's hosts and the browser test: the recommended
// rules, in the environments each runs in.
import js from "@eslint/js";

const browser = [
  "document",
  "window",
  "performance",
  "TextDecoder",
  "TextEncoder",
  "setTimeout",
  "atob",
  "WebAssembly",
];
// The test and the benchmark run under node and hand functions to the page, which run there.
const node = ["require", "process", "console", "__dirname", "setTimeout"];
const handedToPage = [
  "document",
  "window",
  "performance",
  "DataTransfer",
  "ClipboardEvent",
  "MutationObserver",
  "KeyboardEvent",
  "InputEvent",
  "navigator",
  "caches",
  "location",
  "URL",
  "crypto",
];
const globalsOf = (names) => Object.fromEntries(names.map((name) => [name, "readonly"]));
// The seam's hosts are emscripten JavaScript libraries: they run inside the program's module script.
const library = ["mergeInto", "LibraryManager", "HEAPU8", "Module", "ERRNO_CODES", "Asyncify"];
const pageHost = [...library, "location", "TextEncoder"];
// The site's registration runs in its pages, its service worker in a worker of its own.
const siteRegistration = ["navigator"];
const serviceWorker = ["self", "caches", "fetch", "Request", "crypto"];
const nodeHost = [...library, "require", "process", "setTimeout", "TextEncoder", "SharedArrayBuffer", "Atomics"];

export default [
  js.configs.recommended,
  { files: ["console.js", "module_start.js"], languageOptions: { sourceType: "script", globals: globalsOf(browser) } },
  { files: ["console_host_page.js"], languageOptions: { sourceType: "script", globals: globalsOf(pageHost) } },
  { files: ["failure_place.js"], languageOptions: { sourceType: "script", globals: globalsOf(library) } },
  { files: ["console_host_node.js"], languageOptions: { sourceType: "script", globals: globalsOf(nodeHost) } },
  { files: ["site/register.js"], languageOptions: { sourceType: "script", globals: globalsOf(siteRegistration) } },
  { files: ["site/service-worker.js"], languageOptions: { sourceType: "script", globals: globalsOf(serviceWorker) } },
  { files: ["**/*.cjs"], languageOptions: { sourceType: "commonjs", globals: globalsOf([...node, ...handedToPage]) } },
];
