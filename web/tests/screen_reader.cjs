"use strict";
// A headed Chromium with its accessibility tree on the AT-SPI bus, where
// tests/web/screen_reader_listener.py hears what a screen reader would: each
// page loaded and its first question awaited, then its first answer typed.
// Says on standard output, as a line of JSON each, when each page's answer
// is typed and when its next question is there, so that the listener's
// events can be told apart.
//
// usage: node screen_reader.cjs PLAN.json, the plan that tests/web/screen_reader.py writes.

const fs = require("fs");
const { pathToFileURL } = require("url");
const { chromium } = require("playwright-core");
const { pageTab, settled, takenAndSettled, logText, typeLine } = require("./console_driving.cjs");
const { CHROMIUM_ARGS } = require("./engines.cjs");

// What the bus is given time for before a mark: the events of what came before it.
const QUIET_MS = 1500;
const mark = (page, at) => console.log(JSON.stringify({ page, at, time: Date.now() / 1000 }));
const quiet = () => new Promise((resolve) => setTimeout(resolve, QUIET_MS));

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const browser = await chromium.launch({
    executablePath: plan.chromium,
    headless: false,
    // Chromium puts its tree on the bus only where it is told assistive technology is on.
    env: { ...process.env, ACCESSIBILITY_ENABLED: "1" },
    args: [...CHROMIUM_ARGS, "--force-renderer-accessibility"],
  });
  try {
    const page = await browser.newPage();
    for (const { page: pagePath, line } of plan.pages) {
      mark(pagePath, "load");
      await page.goto(pathToFileURL(pagePath).href);
      const tab = pageTab(page);
      await settled(tab);
      await quiet();
      const before = await logText(tab);
      mark(pagePath, "answer");
      await typeLine(tab, line, false);
      await takenAndSettled(tab, before.length);
      await quiet();
      mark(pagePath, "answered");
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.log(JSON.stringify({ error: String(error) }));
  process.exitCode = 1;
});
