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

// What the page showed when a wait ran out: enough to tell a lost key from a program that never asked.
async function pageState(tab) {
  return tab.evaluate(() => {
    const log = document.getElementById("console");
    const field = document.getElementById("line");
    return JSON.stringify({
      logEnd: log.textContent.slice(-120),
      logLength: log.textContent.length,
      busy: log.getAttribute("aria-busy"),
      status: document.getElementById("status").textContent,
      field: field.value,
      focused: document.activeElement.id || document.activeElement.tagName,
    });
  });
}

// Waits for fn(arg) in the page; when it never comes, says for what, and what the page showed.
async function waitInPage(tab, what, fn, arg) {
  try {
    await tab.waitFor(fn, arg, WAIT_MS);
  } catch (error) {
    const state = await pageState(tab).catch((stateError) => String(stateError));
    throw new Error(`waiting ${what}: ${error}\n  the page: ${state}`, { cause: error });
  }
}

// Until the program waits for a line in a field that has the focus, or has ended. WebKit may give
// the field its autofocus after the load has been reported, and keys typed before that are lost.
async function settled(tab) {
  await waitInPage(
    tab,
    "for the program to wait in the focused field, or end",
    () =>
      (document.getElementById("console").getAttribute("aria-busy") === "false" &&
        document.activeElement.id === "line") ||
      document.getElementById("status").textContent !== "",
  );
}

// Until the console has grown past the length it had and the program waits again (or has ended).
async function takenAndSettled(tab, length) {
  await waitInPage(
    tab,
    "for the line to be taken",
    (at) => document.getElementById("console").textContent.length > at,
    length,
  );
  await settled(tab);
}

async function statusText(tab) {
  return tab.evaluate(() => document.getElementById("status").textContent);
}

async function ended(tab) {
  return (await statusText(tab)) !== "";
}

async function untilEnded(tab) {
  await waitInPage(tab, "for the program to end", () => document.getElementById("status").textContent !== "");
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

// The text on the clipboard, copied from a field of its own, and the page's field focused again.
async function copyToClipboard(tab, text) {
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
}

// A real paste, through the clipboard: the text copied, then Ctrl+V in the page's field.
async function paste(tab, text) {
  await copyToClipboard(tab, text);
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
  waitInPage,
  typeLine,
  typeSession,
  pageTab,
  copyToClipboard,
  paste,
};
