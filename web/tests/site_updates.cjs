"use strict";
// The site as a release channel, in Chromium with a profile of its own for
// each trial: release A served by a static server and visited, so that its
// worker keeps it; then release B deployed over it (every file dated later;
// every file dated as A's; file by file in name order, with a visit half-way).
// Within one load of the start page once the deploy is complete, the worker
// keeps B and each page is B's; no cache ever holds files of two releases;
// offline afterwards, B works. Then a shared origin: another site with a
// worker and cache of its own, and two copies of this site, each keep theirs
// while one copy is updated.
//
// usage: node site_updates.cjs PLAN.json, the plan that tests/web/site_updates.py writes.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { WAIT_MS, outputProblems, typeSession, pageTab } = require("./console_driving.cjs");
const { CHROMIUM_ARGS } = require("./engines.cjs");
const { startServer, stopServer, startNginx } = require("./static_server.cjs");

const DAY_MS = 24 * 60 * 60 * 1000;
// A's files as a server has held them for a while: days old, so that an HTTP cache takes them for fresh.
const A_DATE = new Date(Date.now() - 30 * DAY_MS);

function deployFile(from, to, name, date) {
  fs.copyFileSync(path.join(from, name), path.join(to, name));
  fs.utimesSync(path.join(to, name), date, date);
}

function deploy(from, to, date, names = fs.readdirSync(from).sort()) {
  for (const name of names) deployFile(from, to, name, date);
}

// The names of this site's caches at the folder, for the page's origin.
async function siteCaches(page, folder) {
  return page.evaluate(
    async (prefix) => (await caches.keys()).filter((name) => name.startsWith(prefix)),
    `subnet-calculators ${folder}`,
  );
}

// Until this site's only cache at the folder is the release's; what was there when the wait ran out.
async function keeps(page, folder, release) {
  const want = [`subnet-calculators ${folder} ${release}`];
  const deadline = Date.now() + WAIT_MS;
  let names = [];
  while (Date.now() < deadline) {
    names = await siteCaches(page, folder).catch(() => []);
    if (JSON.stringify(names) === JSON.stringify(want)) return [];
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return [`its caches ${JSON.stringify(names)}, want ${JSON.stringify(want)}`];
}

// Every file in every cache of this site is of the release the cache is named for.
async function mixedCaches(page, digests) {
  return page.evaluate(async (digests) => {
    const hex = (digest) => [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
    const problems = [];
    for (const name of await caches.keys()) {
      if (!name.startsWith("subnet-calculators ")) continue;
      const [, scope, release] = name.split(" ");
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const file = request.url.slice(scope.length) || "./";
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = hex(await crypto.subtle.digest("SHA-256", bytes));
        if (!digests[release] || digests[release][file] !== digest) problems.push(`${name}: ${file} is not its own`);
      }
    }
    return problems;
  }, digests);
}

async function pagesOf(page, base, release) {
  const problems = [];
  for (const file of ["", "vantrel.html", "morlet.html"]) {
    await page.goto(base + file);
    const html = await page.content();
    if (!html.includes(`release=${release}`)) problems.push(`${file || "the start page"} is not that release's`);
  }
  return problems;
}

async function withBrowser(plan, body) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "site-updates-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: plan.chromium,
    args: CHROMIUM_ARGS,
  });
  try {
    await body(context, context.pages()[0] || (await context.newPage()));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The site's folder on a server of that kind: python's, at the top, or nginx with the web README's
// settings, in the folder they name.
async function served(plan, kind) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "site-updates-"));
  if (kind === "python") {
    const { server, port } = startServer(plan.python, root);
    return { root, folder: root, server, base: `http://127.0.0.1:${await port}/` };
  }
  // nginx's workers run as another user when it is started as root.
  fs.chmodSync(root, 0o755);
  const folder = path.join(root, "www", "subnet-calculators");
  fs.mkdirSync(folder, { recursive: true, mode: 0o755 });
  const { server, port } = await startNginx(plan.nginx.path, plan.nginx.config, root);
  return { root, folder, server, base: `http://127.0.0.1:${port}/subnet-calculators/` };
}

// One way of deploying B over A: A visited and kept, B deployed, one load of the start page; then offline.
async function trial(plan, kind, name, deployB, report) {
  name = `${kind}: ${name}`;
  let site = null;
  try {
    site = await served(plan, kind);
    const { folder: root, server, base } = site;
    deploy(plan.a.site, root, A_DATE);
    await withBrowser(plan, async (context, page) => {
      await page.goto(base);
      report(`${name}: A visited is kept`, await keeps(page, base, plan.a.release));
      await deployB(root, page, base);
      report(`${name}: mid-way, no cache holds two releases`, await mixedCaches(page, plan.digests));
      await page.goto(base);
      report(`${name}: within one load once deployed, the worker keeps B`, await keeps(page, base, plan.b.release));
      report(`${name}: no cache holds two releases`, await mixedCaches(page, plan.digests));
      report(`${name}: every page is B's`, await pagesOf(page, base, plan.b.release));
      await stopServer(server);
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.clearBrowserCache");
      await context.setOffline(true);
      await page.goto(`${base}vantrel.html`);
      const offlinePage = (await page.content()).includes(`release=${plan.b.release}`) ? [] : ["not B's page"];
      const output = await typeSession(pageTab(page), plan.session.lines, false);
      report(`${name}: offline, B works`, [...offlinePage, ...outputProblems(output, plan.session.stdout)]);
    });
  } catch (error) {
    report(`${name}: the trial ran`, [String(error)]);
  } finally {
    if (site && site.server.exitCode === null && site.server.signalCode === null) await stopServer(site.server);
    if (site) fs.rmSync(site.root, { recursive: true, force: true });
  }
}

// Another site of the origin, at /other/: a worker of its own that keeps its page in a cache of its own.
const OTHER_PAGE = `<!doctype html><html lang="en"><title>Other</title><p id="other">other site</p>
<script>navigator.serviceWorker.register("worker.js");</script></html>`;
const OTHER_WORKER = `self.addEventListener("install", (e) => e.waitUntil(caches.open("other-site")
  .then((c) => c.addAll(["./"])).then(() => self.skipWaiting())));
self.addEventListener("activate", (e) => e.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (e) => e.respondWith(fetch(e.request).catch(() => caches.match(e.request))));`;

async function otherKept(page) {
  const deadline = Date.now() + WAIT_MS;
  while (Date.now() < deadline) {
    if ((await page.evaluate(() => caches.keys())).includes("other-site")) return [];
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return ["the other site's cache never made"];
}

async function sharedOrigin(plan, report) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "site-updates-shared-"));
  for (const folder of ["one", "two", "other"]) fs.mkdirSync(path.join(root, folder));
  deploy(plan.a.site, path.join(root, "one"), A_DATE);
  deploy(plan.a.site, path.join(root, "two"), A_DATE);
  fs.writeFileSync(path.join(root, "other", "index.html"), OTHER_PAGE);
  fs.writeFileSync(path.join(root, "other", "worker.js"), OTHER_WORKER);
  const { server, port } = startServer(plan.python, root);
  const origin = `http://127.0.0.1:${await port}/`;
  try {
    await withBrowser(plan, async (context, page) => {
      await page.goto(`${origin}other/`);
      report("shared origin: the other site keeps its page", await otherKept(page));
      for (const copy of ["one", "two"]) {
        await page.goto(`${origin}${copy}/`);
        report(`shared origin: copy ${copy} kept`, await keeps(page, `${origin}${copy}/`, plan.a.release));
        // Installed, each copy is an app of its own: its id is its folder, not the origin.
        const { appId } = await (await context.newCDPSession(page)).send("Page.getAppId");
        report(`shared origin: copy ${copy}'s app id`, appId === `${origin}${copy}/` ? [] : [`${appId}`]);
      }
      deploy(plan.b.site, path.join(root, "one"), new Date());
      await page.goto(`${origin}one/`);
      report("shared origin: copy one updated to B", await keeps(page, `${origin}one/`, plan.b.release));
      report("shared origin: copy two keeps A", await keeps(page, `${origin}two/`, plan.a.release));
      report("shared origin: the other site keeps its cache", await otherKept(page));
      await stopServer(server);
      await context.setOffline(true);
      const offline = [];
      for (const [where, marker] of [
        ["other/", 'id="other"'],
        ["two/vantrel.html", `release=${plan.a.release}`],
        ["one/vantrel.html", `release=${plan.b.release}`],
      ]) {
        await page.goto(origin + where);
        if (!(await page.content()).includes(marker)) offline.push(`${where} offline: not as kept`);
      }
      report("shared origin: offline, each site and copy works from its own cache", offline);
    });
  } catch (error) {
    report("shared origin: the trial ran", [String(error)]);
  } finally {
    if (server.exitCode === null && server.signalCode === null) await stopServer(server);
    fs.rmSync(root, { recursive: true, force: true });
  }
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const results = [];
  const report = (label, problems) => results.push({ name: `site updates: ${label}`, problems });
  const bNames = fs.readdirSync(plan.b.site).sort();
  const fileByFile = async (root, page, base) => {
    const half = Math.ceil(bNames.length / 2);
    deploy(plan.b.site, root, new Date(), bNames.slice(0, half));
    await page.goto(base);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    deploy(plan.b.site, root, new Date(), bNames.slice(half));
  };
  try {
    for (const kind of plan.nginx ? ["python", "nginx"] : ["python"]) {
      await trial(plan, kind, "B dated later", async (root) => deploy(plan.b.site, root, new Date()), report);
      await trial(plan, kind, "B dated as A", async (root) => deploy(plan.b.site, root, A_DATE), report);
      await trial(plan, kind, "B file by file", fileByFile, report);
    }
    await sharedOrigin(plan, report);
  } finally {
    fs.writeFileSync(plan.results, JSON.stringify(results));
  }
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
