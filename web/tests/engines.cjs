"use strict";
// One tab in each browser engine, driven the same way: Chromium through
// playwright-core, Firefox ESR through puppeteer-core over WebDriver BiDi,
// WebKitGTK through its WebKitWebDriver with selenium-webdriver. Every
// browser is the system's own, found by the plan; none is downloaded.
//
// A tab records what would show in its console: errors and warnings, script
// errors and policy violations. WebKitWebDriver gives no console and runs no
// script before a page's own, so there the page is given a recorder of its
// own, first in its head and allowed by its hash in the page's policy.

const crypto = require("crypto");
const fs = require("fs");
const net = require("net");
const { spawn } = require("child_process");

// Every policy violation the page meets, as the page sees it.
function recordPolicyViolations() {
  window.policyViolations = [];
  document.addEventListener("securitypolicyviolation", (event) =>
    window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`),
  );
}

// What a console would show, kept in the page where no console can be read.
function recordConsole() {
  window.consoleProblems = [];
  const keep = (text) => window.consoleProblems.push(text);
  for (const level of ["error", "warn"]) {
    const original = console[level];
    console[level] = (...parts) => {
      keep(parts.map(String).join(" "));
      original.apply(console, parts);
    };
  }
  window.addEventListener("error", (event) => keep(String(event.message)));
  window.addEventListener("unhandledrejection", (event) => keep(String(event.reason)));
}

const RECORDER = `(${recordPolicyViolations})();(${recordConsole})();`;

// The page with a script of a test's first in its head, allowed by its hash in the page's policy (if any).
function withHeadScript(html, source) {
  const hash = `'sha256-${crypto.createHash("sha256").update(source).digest("base64")}'`;
  return html.replace("script-src ", `script-src ${hash} `).replace("<head>", () => `<head><script>${source}</script>`);
}

// A key chord as "Control+z": its modifiers and its key.
function chord(keys) {
  const parts = keys.split("+");
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// Chromium started for a test: no GPU, and nothing of its own fetched or shown at its first start.
const CHROMIUM_ARGS = [
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
];

async function chromiumTab(plan) {
  const { chromium } = require("playwright-core");
  const browser = await chromium.launch({
    executablePath: plan.chromium,
    args: CHROMIUM_ARGS,
  });
  const context = await browser.newContext();
  const refused = [];
  await context.route("**/*", (route) => {
    const url = route.request().url();
    if (url.startsWith("file:") || url.startsWith("data:")) return route.continue();
    refused.push(url);
    return route.abort();
  });
  await context.addInitScript(recordPolicyViolations);
  const page = await context.newPage();
  const seen = [];
  page.on("pageerror", (error) => seen.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") seen.push(message.text());
  });
  return {
    engine: "chromium",
    browser,
    page,
    refused,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, arg, { timeout }),
    press: (keys) => page.keyboard.press(keys),
    keyDown: (key) => page.keyboard.down(key),
    keyUp: (key) => page.keyboard.up(key),
    type: (text) => page.keyboard.type(text),
    consoleSeen: async () => seen.splice(0),
    close: () => browser.close(),
  };
}

async function firefoxTab(plan) {
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: plan.firefox,
    headless: true,
  });
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordPolicyViolations);
  const seen = [];
  page.on("pageerror", (error) => seen.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") seen.push(message.text());
  });
  const press = async (keys) => {
    const { modifiers, key } = chord(keys);
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
  };
  return {
    engine: "firefox",
    browser,
    page,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, { timeout }, arg),
    press,
    keyDown: (key) => page.keyboard.down(key),
    keyUp: (key) => page.keyboard.up(key),
    type: (text) => page.keyboard.type(text),
    consoleSeen: async () => seen.splice(0),
    close: () => browser.close(),
  };
}

// A port on the loopback that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function webkitTab(plan) {
  const { Builder, Key } = require("selenium-webdriver");
  const port = await freePort();
  const server = spawn(plan.webkitDriver, [`--port=${port}`], { stdio: ["ignore", "ignore", "pipe"] });
  let serverErrors = "";
  server.stderr.on("data", (data) => (serverErrors += data));
  const capabilities = {
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: plan.miniBrowser, args: ["--automation"] },
  };
  let driver = null;
  for (let tries = 0; !driver; tries++) {
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
    } catch (error) {
      // The driver takes a moment to listen.
      if (tries > 50 || server.exitCode !== null) throw new Error(`${error}\n${serverErrors}`, { cause: error });
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const script = (fn, arg) =>
    driver.executeScript(`return (${fn}).apply(null, arguments)`, ...(arg === undefined ? [] : [arg]));
  const keyOf = (key) =>
    key.length === 1 ? key : Key[{ ArrowLeft: "ARROW_LEFT", Backspace: "BACK_SPACE" }[key] || key.toUpperCase()];
  const press = async (keys) => {
    const { modifiers, key } = chord(keys);
    let actions = driver.actions();
    for (const modifier of modifiers) actions = actions.keyDown(keyOf(modifier));
    actions = actions.sendKeys(keyOf(key));
    for (const modifier of modifiers.reverse()) actions = actions.keyUp(keyOf(modifier));
    await actions.perform();
  };
  return {
    engine: "webkit",
    driver,
    goto: (url) => driver.get(url),
    evaluate: script,
    waitFor: (fn, arg, timeout) => driver.wait(async () => await script(fn, arg), timeout),
    press,
    // A key pressed while it is down is a repeat, as WebDriver's actions have it.
    keyDown: (key) => driver.actions().keyDown(keyOf(key)).perform(),
    keyUp: (key) => driver.actions().keyUp(keyOf(key)).perform(),
    type: (text) => driver.actions().sendKeys(text).perform(),
    consoleSeen: () => script(() => (window.consoleProblems || []).splice(0)),
    close: async () => {
      await driver.quit();
      server.kill();
    },
  };
}

const TABS = { chromium: chromiumTab, firefox: firefoxTab, webkit: webkitTab };

// An engine's tab that keeps every problem of every page it showed: before it
// leaves a page it takes that page's policy violations and console. What
// happens inside quietly() is not kept: a test that causes it reads it itself.
async function openTab(engine, plan) {
  const tab = await TABS[engine](plan);
  const problems = [];
  let quiet = false;
  const collect = async () => {
    const violations = await tab.evaluate(() => (window.policyViolations || []).splice(0));
    const seen = await tab.consoleSeen();
    if (!quiet) problems.push(...violations, ...seen);
  };
  const goto = tab.goto;
  tab.goto = async (url) => {
    await collect();
    await goto(url);
  };
  tab.problems = async () => {
    await collect();
    return problems;
  };
  tab.quietly = async (action) => {
    await collect();
    quiet = true;
    try {
      return await action();
    } finally {
      await collect();
      quiet = false;
    }
  };
  return tab;
}

// A copy of a page's file with a script of a test's first in its head.
function copyWithHeadScript(pagePath, copy, source) {
  fs.writeFileSync(copy, withHeadScript(fs.readFileSync(pagePath, "utf8"), source));
}

// The page as an engine is given it, in the folder given: WebKit's with its recorder.
function placePage(engine, pagePath, alone) {
  if (engine !== "webkit") return fs.copyFileSync(pagePath, alone);
  copyWithHeadScript(pagePath, alone, RECORDER);
}

module.exports = {
  openTab,
  placePage,
  withHeadScript,
  copyWithHeadScript,
  recordPolicyViolations,
  CHROMIUM_ARGS,
  freePort,
};
