"use strict";
// The pages beside a floor page that only writes the same prompt, and on the
// last Enter the same report, from a script: size, time from navigation to
// the first prompt, from the last Enter to the report, and the JavaScript
// heap in use at the end; the median of several runs, taken in turns.
//
// usage: node page_bench.cjs CHROMIUM RUNS PAGE ANSWER... (one page, its answers in order)

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { chromium } = require("playwright-core");

const [chromiumPath, runsText, pagePath, ...answers] = process.argv.slice(2);
const RUNS = Number(runsText);

// Times noted in the page itself, from its navigation's start.
function noteTimes() {
  window.benchTimes = {};
  const note = (name) => {
    if (!(name in window.benchTimes)) window.benchTimes[name] = performance.now();
  };
  document.addEventListener(
    "keydown",
    (event) => {
      if (event.key === "Enter") window.benchTimes.lastEnter = performance.now();
    },
    true,
  );
  new MutationObserver(() => {
    const log = document.getElementById("console");
    if (!log) return;
    if (log.textContent.length > 0) note("firstPrompt");
    if (window.benchTimes.lastEnter && log.textContent.includes(window.benchReportEnd)) note("report");
  }).observe(document, { subtree: true, childList: true, characterData: true });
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

async function measure(browser, url, reportEnd) {
  const context = await browser.newContext();
  await context.addInitScript(noteTimes);
  await context.addInitScript((end) => {
    window.benchReportEnd = end;
  }, reportEnd);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.benchTimes.firstPrompt !== undefined);
  for (const answer of answers) {
    await page.keyboard.type(answer);
    await page.keyboard.press("Enter");
  }
  await page.waitForFunction(() => window.benchTimes.report !== undefined);
  const times = await page.evaluate(() => window.benchTimes);
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const { metrics } = await session.send("Performance.getMetrics");
  await context.close();
  const heap = metrics.find((metric) => metric.name === "JSHeapUsedSize").value;
  return { firstPrompt: times.firstPrompt, report: times.report - times.lastEnter, heap };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "page-bench-"));
  const page = path.join(folder, path.basename(pagePath));
  fs.copyFileSync(pagePath, page);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--disable-gpu", "--no-first-run"] });
  // What the program writes, read off one run: the first prompt, and the report's last line.
  const probe = await browser.newPage();
  await probe.goto(pathToFileURL(page).href);
  await probe.waitForFunction(() => document.getElementById("console").getAttribute("aria-busy") === "false");
  const prompt = await probe.locator("#console").textContent();
  for (const answer of answers) {
    await probe.keyboard.type(answer);
    await probe.keyboard.press("Enter");
    await probe.waitForFunction(() => document.getElementById("console").getAttribute("aria-busy") === "false");
  }
  const report = (await probe.locator("#console").textContent()).slice(prompt.length);
  await probe.close();
  const lines = report.trimEnd().split("\n");
  const reportEnd = lines[lines.length - 1];
  const floor = path.join(folder, "floor.html");
  fs.writeFileSync(floor, floorPage(prompt, report));
  const results = { page: [], floor: [] };
  for (let run = 0; run < RUNS; run += 1) {
    results.page.push(await measure(browser, pathToFileURL(page).href, reportEnd));
    results.floor.push(await measure(browser, pathToFileURL(floor).href, reportEnd));
  }
  await browser.close();
  const of = (name, key) => median(results[name].map((result) => result[key]));
  const row = (label, program, floorValue, digits) =>
    `| ${label} | ${program.toFixed(digits)} | ${floorValue.toFixed(digits)} | ${(program / floorValue).toFixed(2)} |`;
  const name = path.basename(pagePath);
  console.log(row(`${name}: size (bytes)`, fs.statSync(page).size, fs.statSync(floor).size, 0));
  console.log(
    row(`${name}: navigation to first prompt (ms)`, of("page", "firstPrompt"), of("floor", "firstPrompt"), 1),
  );
  console.log(row(`${name}: last Enter to report (ms)`, of("page", "report"), of("floor", "report"), 1));
  console.log(row(`${name}: JavaScript heap in use (KiB)`, of("page", "heap") / 1024, of("floor", "heap") / 1024, 0));
  fs.rmSync(folder, { recursive: true });
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
