"use strict";
// The pages beside a floor page that only writes the same prompt, and on the
// last Enter the same report, from a script, in one browser engine
// (web/tests/engines.cjs), each run in a browser started afresh: size, time
// from navigation to the first prompt and to the frame that shows it, from
// the last Enter to the report, and (Chromium) the JavaScript heap in use at
// the end; the median of several runs, taken in turns. With --long, a long
// answer pasted first: the time to the prompt after it and to the frame that
// shows it, and the median time from each later Enter to the prompt it
// brings, beside the same answers with a one-character answer first.
//
// With --gaps, the longest time between two frames the page draws while it takes a paste: of a line of a
// megabyte, and of 10,000 short lines; from the paste to the frame after the program waits again. The copy
// is made first, outside what is measured, as a user's is made in another program.
//
// usage: node page_bench.cjs ENGINE RUNS PAGE [--long BYTES | --gaps] ANSWER... (one page, its answers in order)
// The browsers are found as the page test finds them: CHROMIUM, FIREFOX, WEBKIT_DRIVER and MINIBROWSER.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { openTab, withHeadScript, copyWithHeadScript } = require("../tests/engines.cjs");
const { copyToClipboard, paste } = require("../tests/console_driving.cjs");

const [engine, runsText, pagePath, ...rest] = process.argv.slice(2);
const RUNS = Number(runsText);
const longBytes = rest[0] === "--long" ? Number(rest[1]) : 0;
const gaps = rest[0] === "--gaps";
const answers = longBytes ? rest.slice(2) : rest;
const WAIT_MS = 60000;

// Times noted in the page itself, from its navigation's start: the first
// prompt, each Enter or paste, each time the program waits again, the report.
function noteTimes() {
  window.benchTimes = { given: [], waiting: [], drawn: [] };
  const times = window.benchTimes;
  const given = () => times.given.push(performance.now());
  document.addEventListener("keydown", (event) => event.key === "Enter" && given(), true);
  document.addEventListener("paste", given, true);
  new MutationObserver(() => {
    const log = document.getElementById("console");
    if (!log) return;
    // Only the log's last two parts are read: reading all of a long one would be what is measured.
    const last = log.lastChild;
    if (times.firstPrompt === undefined && last) {
      times.firstPrompt = performance.now();
      window.requestAnimationFrame(() => setTimeout(() => (times.firstDrawn = performance.now())));
    }
    if (log.getAttribute("aria-busy") === "false" && times.waiting.length < times.given.length + 1) {
      times.waiting.push(performance.now());
      // Once the frame that shows it is drawn (as for the first prompt): a task queued from the frame's start
      // runs after its drawing.
      const at = times.waiting.length - 1;
      window.requestAnimationFrame(() => setTimeout(() => (times.drawn[at] = performance.now())));
    }
    const tail = last ? (last.previousSibling ? last.previousSibling.textContent : "") + last.textContent : "";
    if (times.given.length && times.report === undefined && tail.includes(window.benchReportEnd)) {
      times.report = performance.now();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

function floorPage(prompt, report) {
  const script = `
    const log = document.getElementById("console");
    const input = document.getElementById("line");
    const answers = ${answers.length};
    let taken = 0;
    log.append(${JSON.stringify(prompt)});
    input.addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      taken += 1;
      if (taken === answers) log.append(${JSON.stringify(report)});
    });`;
  return `<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head><body>
<pre id="console" role="log"></pre><input id="line" autofocus><script>${script}</script></body></html>`;
}

const settledNow = () => document.getElementById("console").getAttribute("aria-busy") === "false";

async function typeAnswers(tab, list) {
  for (const answer of list) {
    if (answer) await tab.type(answer);
    await tab.press("Enter");
  }
}

async function heapKiB(tab) {
  if (tab.engine !== "chromium") return NaN;
  const session = await tab.page.context().newCDPSession(tab.page);
  await session.send("Performance.enable");
  const { metrics } = await session.send("Performance.getMetrics");
  await session.detach();
  return metrics.find((metric) => metric.name === "JSHeapUsedSize").value / 1024;
}

// In a browser of its own, started afresh: a first visit, nothing compiled or kept from a run before.
async function measure(url) {
  const tab = await openTab(engine, plan);
  try {
    return await measureIn(tab, url);
  } finally {
    await tab.close();
  }
}

async function measureIn(tab, url) {
  await tab.goto(url);
  await tab.waitFor(() => window.benchTimes.firstDrawn !== undefined, undefined, WAIT_MS);
  await typeAnswers(tab, answers);
  await tab.waitFor(() => window.benchTimes.report !== undefined, undefined, WAIT_MS);
  const times = await tab.evaluate(() => window.benchTimes);
  const lastEnter = times.given[times.given.length - 1];
  const { firstPrompt, firstDrawn } = times;
  return { firstPrompt, firstDrawn, report: times.report - lastEnter, heap: await heapKiB(tab) };
}

// A first answer of the bytes given, pasted, then the answers typed one at a time: the time from each to the
// prompt it brings.
async function afterAnswerOf(tab, url, bytes) {
  await tab.goto(url);
  await tab.waitFor(settledNow, undefined, WAIT_MS);
  await paste(tab, "1".repeat(bytes) + "\n");
  await tab.waitFor(() => window.benchTimes.waiting.length >= 2, undefined, WAIT_MS);
  for (const [at, answer] of answers.entries()) {
    await typeAnswers(tab, [answer]);
    await tab.waitFor((count) => window.benchTimes.waiting.length >= count, at + 3, WAIT_MS);
  }
  await tab.waitFor((count) => window.benchTimes.drawn.length >= count, answers.length + 2, WAIT_MS);
  const { given, waiting, drawn } = await tab.evaluate(() => window.benchTimes);
  const latencies = given.map((time, at) => waiting[at + 1] - time);
  return { first: latencies[0], firstDrawn: drawn[1] - given[0], later: median(latencies.slice(1)) };
}

// The longest gap between frames while the page takes the pasted text.
async function longestGap(tab, url, text) {
  await tab.goto(url);
  await tab.waitFor(settledNow, undefined, WAIT_MS);
  await copyToClipboard(tab, text);
  await tab.evaluate(() => {
    window.frameGaps = {
      longest: 0,
      last: performance.now(),
      from: document.getElementById("console").textContent.length,
    };
    const tick = (time) => {
      window.frameGaps.longest = Math.max(window.frameGaps.longest, time - window.frameGaps.last);
      window.frameGaps.last = time;
      if (!window.frameGaps.done) window.requestAnimationFrame(tick);
    };
    window.requestAnimationFrame(tick);
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  await tab.press("Control+v");
  await tab.waitFor(
    () => {
      const log = document.getElementById("console");
      return log.getAttribute("aria-busy") === "false" && log.textContent.length > window.frameGaps.from;
    },
    undefined,
    WAIT_MS,
  );
  await new Promise((resolve) => setTimeout(resolve, 200));
  return tab.evaluate(() => {
    window.frameGaps.done = true;
    return window.frameGaps.longest;
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What the program writes, read off one run: the first prompt, and the report after the last answer.
async function probe(tab, url) {
  await tab.goto(url);
  await tab.waitFor(settledNow, undefined, WAIT_MS);
  const logText = () => tab.evaluate(() => document.getElementById("console").textContent);
  const prompt = await logText();
  for (const answer of answers) {
    const before = (await logText()).length;
    await typeAnswers(tab, [answer]);
    await tab.waitFor(
      (length) => {
        const log = document.getElementById("console");
        return log.textContent.length > length && log.getAttribute("aria-busy") === "false";
      },
      before,
      WAIT_MS,
    );
  }
  return { prompt, report: (await logText()).slice(prompt.length) };
}

// A program's full path, from PATH where it is a bare name.
function onPath(name) {
  if (name.includes(path.sep)) return name;
  const found = (process.env.PATH || "").split(path.delimiter).map((folder) => path.join(folder, name));
  return found.find((candidate) => fs.existsSync(candidate)) || name;
}

const plan = {
  chromium: onPath(process.env.CHROMIUM || "chromium"),
  firefox: onPath(process.env.FIREFOX || "firefox-esr"),
  webkitDriver: onPath(process.env.WEBKIT_DRIVER || "WebKitWebDriver"),
  miniBrowser: process.env.MINIBROWSER,
};

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "page-bench-"));
  const name = path.basename(pagePath);
  const page = path.join(folder, name);
  const noted = `(${noteTimes})();`;
  copyWithHeadScript(pagePath, page, noted);
  const tab = await openTab(engine, plan);
  const row = (label, program, floorValue, digits) =>
    `| ${engine}: ${label} | ${program.toFixed(digits)} | ${floorValue.toFixed(digits)} | ${(program / floorValue).toFixed(2)} |`;
  try {
    const url = pathToFileURL(page).href;
    const { prompt, report } = await probe(tab, url);
    const lines = report.trimEnd().split("\n");
    const setEnd = `window.benchReportEnd = ${JSON.stringify(lines[lines.length - 1])};`;
    copyWithHeadScript(pagePath, page, setEnd + noted);
    const floor = path.join(folder, "floor.html");
    fs.writeFileSync(floor, withHeadScript(floorPage(prompt, report), setEnd + noted));
    if (gaps) {
      const pastes = [
        ["a pasted line of 1 MiB", "1".repeat(1 << 20) + "\n"],
        ["10,000 pasted lines", "1\n".repeat(10000)],
      ];
      for (const [label, text] of pastes) {
        const found = [];
        for (let run = 0; run < RUNS; run += 1) found.push(await longestGap(tab, url, text));
        console.log(
          `| ${engine}: ${name}: ${label}, the longest time between frames (ms) | ${median(found).toFixed(0)} |`,
        );
      }
      return;
    }
    if (longBytes) {
      const long = [];
      const short = [];
      for (let run = 0; run < RUNS; run += 1) {
        long.push(await afterAnswerOf(tab, url, longBytes));
        short.push(await afterAnswerOf(tab, url, 1));
      }
      const of = (results, key) => median(results.map((result) => result[key]));
      console.log(
        row(`${name}: a ${longBytes}-byte answer to its prompt (ms)`, of(long, "first"), of(short, "first"), 0),
      );
      console.log(
        row(`${name}: the same, to the frame that shows it (ms)`, of(long, "firstDrawn"), of(short, "firstDrawn"), 0),
      );
      console.log(row(`${name}: each later prompt (ms)`, of(long, "later"), of(short, "later"), 1));
      return;
    }
    const results = { page: [], floor: [] };
    for (let run = 0; run < RUNS; run += 1) {
      results.page.push(await measure(url));
      results.floor.push(await measure(pathToFileURL(floor).href));
    }
    const of = (which, key) => median(results[which].map((result) => result[key]));
    console.log(row(`${name}: size (bytes)`, fs.statSync(pagePath).size, fs.statSync(floor).size, 0));
    console.log(
      row(`${name}: navigation to first prompt (ms)`, of("page", "firstPrompt"), of("floor", "firstPrompt"), 1),
    );
    console.log(
      row(
        `${name}: navigation to the frame that shows it (ms)`,
        of("page", "firstDrawn"),
        of("floor", "firstDrawn"),
        1,
      ),
    );
    console.log(row(`${name}: last Enter to report (ms)`, of("page", "report"), of("floor", "report"), 1));
    if (engine === "chromium") {
      console.log(row(`${name}: JavaScript heap in use (KiB)`, of("page", "heap"), of("floor", "heap"), 0));
    }
  } finally {
    await tab.close();
    fs.rmSync(folder, { recursive: true });
  }
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
