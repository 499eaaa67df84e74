"use strict";
// The site as a static web server serves it (python3 -m http.server on the
// loopback), in Chromium with a profile of its own: the start page's worker
// becomes ready and keeps every file of the site; Chromium finds nothing
// that stops it being installed; then with the server stopped, the network
// cut and the browser's HTTP cache emptied, the start page and each program's
// page load from what the worker kept and give the Windows program's console.
// No page shows a console error, a script error or a policy violation.
//
// usage: node site.cjs PLAN.json, the plan that tests/web/site.py writes; each check's name and problems go to
// the plan's results file, which that script reports.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { WAIT_MS, outputProblems, typeSession, pageTab } = require("./console_driving.cjs");
const { recordPolicyViolations, CHROMIUM_ARGS } = require("./engines.cjs");
const { startServer, stopServer } = require("./static_server.cjs");

// What the worker keeps, once it controls the page (it takes the page that registered it): the paths of its
// cache's entries.
async function keptPaths(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: WAIT_MS });
  return page.evaluate(async () => {
    const names = await caches.keys();
    if (names.length !== 1) return [`${names.length} caches`];
    const requests = await (await caches.open(names[0])).keys();
    return requests.map((request) => new URL(request.url).pathname);
  });
}

async function startPageProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const meta = document.querySelector('meta[name="description"]');
    if (!meta || !meta.content) problems.push("no description");
    for (const link of document.querySelectorAll("a")) {
      const { width, height } = link.getBoundingClientRect();
      if (width < 24 || height < 24) problems.push(`${link.textContent}: ${width} by ${height} px`);
    }
    return problems;
  });
}

async function checkSite(plan, context, page, report) {
  const { server, port } = startServer(plan.python, plan.site);
  const base = `http://127.0.0.1:${await port}/`;
  try {
    await page.goto(base);
    try {
      const kept = await keptPaths(page);
      const missing = ["/", ...plan.files.map((file) => `/${file}`)].filter((file) => !kept.includes(file));
      report("the worker keeps the whole site", missing.length ? [`not kept: ${missing}; kept: ${kept}`] : []);
    } catch (error) {
      report("the worker keeps the whole site", [`no worker took the page: ${error}`]);
    }
    report("the start page: described, each link a target of 24 px or more", await startPageProblems(page));
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    report(
      "installable",
      installabilityErrors.map((error) => JSON.stringify(error)),
    );
    const { errors } = await cdp.send("Page.getAppManifest");
    report(
      "its manifest read without a problem",
      errors.map((error) => error.message),
    );
    await stopServer(server);
    await cdp.send("Network.clearBrowserCache");
    await context.setOffline(true);
    await offline(page, base, plan, report);
  } finally {
    if (server.exitCode === null && server.signalCode === null) await stopServer(server);
  }
}

async function offline(page, base, plan, report) {
  try {
    await page.goto(base);
    const links = await page.evaluate(() =>
      [...document.querySelectorAll(".programs a")].map((link) => link.getAttribute("href")),
    );
    const want = ["vantrel.html", "morlet.html"];
    report("offline: the start page, linking both programs", `${links}` === `${want}` ? [] : [`links: ${links}`]);
  } catch (error) {
    report("offline: the start page, linking both programs", [String(error)]);
  }
  // The notices of what the pages carry, from each page's own link, in a tab of their own: a text shown
  // in a browser has no icon of its own, and the browser's look for one at the server's root fails offline.
  const notices = await page.context().newPage();
  const failed = [];
  notices.on("requestfailed", (request) => {
    if (!request.url().endsWith("/favicon.ico")) failed.push(`${request.url()}: ${request.failure().errorText}`);
  });
  for (const from of ["", "vantrel.html", "morlet.html"]) {
    const label = `offline: the notices, from ${from || "the start page"}`;
    try {
      await notices.goto(`${base}${from}`);
      await notices.click("footer a");
      await notices.waitForURL(/THIRD-PARTY-NOTICES\.txt$/);
      const text = await notices.evaluate(() => document.body.textContent);
      report(label, text.startsWith("Third-party software") ? failed.splice(0) : [`shows: ${text.slice(0, 80)}`]);
    } catch (error) {
      report(label, [String(error)]);
    }
  }
  await notices.close();
  for (const [program, session] of Object.entries(plan.sessions)) {
    const label = `offline: ${program}.html, ${session.name}`;
    try {
      await page.goto(`${base}${program}.html`);
      const output = await typeSession(pageTab(page), session.lines, false);
      report(label, outputProblems(output, session.stdout));
    } catch (error) {
      report(label, [String(error)]);
    }
  }
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const results = [];
  const report = (label, problems) => results.push({ name: `site: ${label}`, problems });
  // A profile of its own on disk: an incognito one keeps no worker.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "site-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: plan.chromium,
    args: CHROMIUM_ARGS,
  });
  const problems = [];
  try {
    await context.addInitScript(recordPolicyViolations);
    const page = context.pages()[0] || (await context.newPage());
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("console", (message) => {
      if (message.type() === "error" || message.type() === "warning") problems.push(message.text());
    });
    await checkSite(plan, context, page, report);
    problems.push(...(await page.evaluate(() => window.policyViolations)));
    report("no policy violation, no script error, no console error or warning", problems);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.writeFileSync(plan.results, JSON.stringify(results));
  }
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
