"use strict";
// Driving a page's console from a test: typing its answers, each once the
// program waits for it, and reading what it showed. A tab is what
// engines.cjs opens, or pageTab's Chromium page: evaluate, waitFor, press, type.

// A ceiling only: on two busy cores WebKit and Firefox take seconds for what takes milliseconds alone.
const WAIT_MS = 30000;
// The place of a failure report differs per build.
const maskPlace = (text) => text.replace(/ at [0-9A-F]{8}\.\n/g, " at XXXXXXXX.\n");
// What a console window shows of the program's bytes: CR LF as a line break.
const shown = (text) => text.replace(/\r\n/g, "\n").replace(/\r/g, "");
const echoOf = (line) => line.replaceAll("\u001a", "^Z") + "\n";

// How the console differs from the Windows build's for the same session: not at all, or both texts.
function outputProblems(output, stdout) {
  const want = shown(stdout);
  if (maskPlace(output) === maskPlace(want)) return [];
  return [`output\n  got  ${JSON.stringify(output)}\n  want ${JSON.stringify(want)}`];
}

async function logText(tab) {
  return tab.evaluate(() => document.getElementById("console").textContent);
}

// Until the program waits for a line or has ended.
async function settled(tab) {
  await tab.waitFor(
    () =>
      document.getElementById("console").getAttribute("aria-busy") === "false" ||
      document.getElementById("status").textContent !== "",
    undefined,
    WAIT_MS,
  );
}

// Until the console has grown past the length it had and the program waits again (or has ended).
async function takenAndSettled(tab, length) {
  await tab.waitFor((at) => document.getElementById("console").textContent.length > at, length, WAIT_MS);
  await settled(tab);
}

async function statusText(tab) {
  return tab.evaluate(() => document.getElementById("status").textContent);
}

async function ended(tab) {
  return (await statusText(tab)) !== "";
}

async function untilEnded(tab) {
  await tab.waitFor(() => document.getElementById("status").textContent !== "", undefined, WAIT_MS);
}

async function typeLine(tab, line, slip) {
  const parts = line.split("\u001a");
  for (const [index, part] of parts.entries()) {
    if (index > 0) await tab.press("Control+z");
    if (part) await tab.type(part);
  }
  if (slip) {
    await tab.type("9");
    await tab.press("Backspace");
  }
  await tab.press("Enter");
}

// Types the lines one at a time, each once the program waits for it; the output without the echoes.
async function typeSession(tab, lines, slip) {
  let output = "";
  let before = "";
  await settled(tab);
  for (const line of lines) {
    if (await ended(tab)) break;
    const start = await logText(tab);
    output += start.slice(before.length);
    await typeLine(tab, line, slip);
    // Until the line is taken: the program still waits, as it did before the Enter, until the page resumes it.
    await takenAndSettled(tab, start.length);
    const after = await logText(tab);
    if (!after.startsWith(start + echoOf(line))) throw new Error(`line ${JSON.stringify(line)} not echoed where taken`);
    before = start + echoOf(line);
  }
  await untilEnded(tab);
  output += (await logText(tab)).slice(before.length);
  return output;
}

// A real paste, through the clipboard: the text copied from a field of its own, then Ctrl+V in the page's.
async function paste(tab, text) {
  await tab.evaluate((copied) => {
    const source = document.createElement("textarea");
    source.id = "copied";
    source.value = copied;
    document.body.append(source);
    source.select();
  }, text);
  await tab.press("Control+c");
  await tab.evaluate(() => {
    document.getElementById("copied").remove();
    document.getElementById("line").focus();
  });
  await tab.press("Control+v");
}

// A Chromium page (of playwright-core) as a tab: what the functions here need of one.
function pageTab(page) {
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, arg, { timeout }),
    press: (keys) => page.keyboard.press(keys),
    type: (text) => page.keyboard.type(text),
  };
}

module.exports = {
  WAIT_MS,
  maskPlace,
  echoOf,
  outputProblems,
  logText,
  settled,
  takenAndSettled,
  statusText,
  ended,
  untilEnded,
  typeLine,
  typeSession,
  pageTab,
  paste,
};
