"use strict";
// The place a failure report names, in each engine: the same page and the
// same failing answers must name the same place in Chromium and Firefox (the
// offset of the failing call in the module, which both give), and not none;
// in WebKit, whose stack gives no offset, the place is 00000000, or the same.
//
// usage: node failure_places.cjs PLAN.json, the plan that tests/web/page_sessions.py --places writes.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { openTab, placePage } = require("./engines.cjs");
const { typeSession } = require("./console_driving.cjs");

const PLACE = / at ([0-9A-F]{8})\.\n/;

async function placeIn(engine, plan, page, session) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "place-"));
  const alone = path.join(folder, path.basename(page));
  placePage(engine, page, alone);
  const tab = await openTab(engine, plan);
  try {
    await tab.goto(pathToFileURL(alone).href);
    const found = PLACE.exec(await typeSession(tab, session.lines, false));
    return found ? found[1] : "no report";
  } finally {
    await tab.close();
    fs.rmSync(folder, { recursive: true });
  }
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const results = [];
  for (const { page, session } of plan.pages) {
    const places = {};
    for (const engine of ["chromium", "firefox", "webkit"]) places[engine] = await placeIn(engine, plan, page, session);
    const problems = [];
    if (
      places.chromium !== places.firefox ||
      !/^[0-9A-F]{8}$/.test(places.chromium) ||
      places.chromium === "00000000"
    ) {
      problems.push(`Chromium at ${places.chromium}, Firefox at ${places.firefox}`);
    }
    if (places.webkit !== "00000000" && places.webkit !== places.chromium) problems.push(`WebKit at ${places.webkit}`);
    results.push({ name: `${path.basename(page)}: ${session.name}: one place in every engine`, problems });
  }
  fs.writeFileSync(plan.results, JSON.stringify(results));
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
