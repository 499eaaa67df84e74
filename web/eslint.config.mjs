// The pages' script and the browser test: the recommended rules, in the
// environments each runs in.
import js from "@eslint/js";

const browser = ["document", "window", "performance", "TextDecoder", "TextEncoder", "setTimeout"];
// The test and the benchmark run under node and hand functions to the page, which run there.
const node = ["require", "process", "console", "__dirname", "setTimeout"];
const handedToPage = ["document", "window", "performance", "DataTransfer", "ClipboardEvent", "MutationObserver"];
const globalsOf = (names) => Object.fromEntries(names.map((name) => [name, "readonly"]));

export default [
  js.configs.recommended,
  { files: ["console.js"], languageOptions: { sourceType: "script", globals: globalsOf(browser) } },
  { files: ["**/*.cjs"], languageOptions: { sourceType: "commonjs", globals: globalsOf([...node, ...handedToPage]) } },
];
