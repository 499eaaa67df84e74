"use strict";
// Each page copied alone into an empty folder, opened from the file in
// headless Chromium with every request refused but file: and data:, and
// sessions typed at it one line at a time: the program's output (the log
// without the echoed lines) must be the Windows build's, and the page must
// say its exit code. A paste of the same lines gives the same console; a
// Backspace slip edits the line; Start again starts afresh.
//
// usage: node page_sessions.cjs PLAN.json, the plan of pages and sessions that tests/web/page_sessions.py
// writes; each check's name and problems go to the plan's results file, which that script reports.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");
const { chromium } = require("playwright-core");

const WAIT_MS = 10000;
// The place of a failure report differs per build.
const maskPlace = (text) => text.replace(/ at [0-9A-F]{8}\.\n/g, " at XXXXXXXX.\n");
// What a console window shows of the program's bytes: CR LF as a line break.
const shown = (text) => text.replace(/\r\n/g, "\n").replace(/\r/g, "");
const echoOf = (line) => line.replaceAll("\u001a", "^Z") + "\n";

async function logText(page) {
  return page.locator("#console").evaluate((log) => log.textContent);
}

// Until the program waits for a line or has ended.
async function settled(page) {
  await page.waitForFunction(
    () =>
      document.getElementById("console").getAttribute("aria-busy") === "false" ||
      document.getElementById("status").textContent !== "",
    null,
    { timeout: WAIT_MS },
  );
}

// Until the console has grown past the length it had and the program waits again (or has ended).
async function takenAndSettled(page, length) {
  await page.waitForFunction((at) => document.getElementById("console").textContent.length > at, length, {
    timeout: WAIT_MS,
  });
  await settled(page);
}

async function ended(page) {
  return (await page.locator("#status").textContent()) !== "";
}

async function typeLine(page, line, slip) {
  const parts = line.split("\u001a");
  for (const [index, part] of parts.entries()) {
    if (index > 0) await page.keyboard.press("Control+z");
    await page.keyboard.type(part);
  }
  if (slip) {
    await page.keyboard.type("9");
    await page.keyboard.press("Backspace");
  }
  await page.keyboard.press("Enter");
}

// Types the lines one at a time, each once the program waits for it; the output without the echoes.
async function typeSession(page, lines, slip) {
  let output = "";
  let before = "";
  await settled(page);
  for (const line of lines) {
    if (await ended(page)) break;
    const start = await logText(page);
    output += start.slice(before.length);
    await typeLine(page, line, slip);
    await settled(page);
    const after = await logText(page);
    if (!after.startsWith(start + echoOf(line))) throw new Error(`line ${JSON.stringify(line)} not echoed where taken`);
    before = start + echoOf(line);
  }
  await page.waitForFunction(() => document.getElementById("status").textContent !== "", null, { timeout: WAIT_MS });
  output += (await logText(page)).slice(before.length);
  return output;
}

async function paste(page, text) {
  await page.locator("#line").evaluate((input, pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    input.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Every policy violation the page meets, as the page sees it.
function recordPolicyViolations() {
  window.policyViolations = [];
  document.addEventListener("securitypolicyviolation", (event) =>
    window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`),
  );
}

async function checkPage(browser, pagePath, sessions, report) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "page-"));
  const alone = path.join(folder, path.basename(pagePath));
  fs.copyFileSync(pagePath, alone);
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
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") errors.push(message.text());
  });
  const name = path.basename(pagePath);
  const url = pathToFileURL(alone).href;
  for (const session of sessions) {
    const label = `${name}: ${session.name}${session.slip ? ", with Backspace slips" : ""}`;
    try {
      await page.goto(url);
      const output = await typeSession(page, session.lines, session.slip);
      const problems = [];
      if (maskPlace(output) !== maskPlace(shown(session.stdout))) {
        problems.push(`output\n  got  ${JSON.stringify(output)}\n  want ${JSON.stringify(shown(session.stdout))}`);
      }
      const status = await page.locator("#status").textContent();
      if (status !== `exit code ${session.exit_code}`) problems.push(`status "${status}"`);
      if (!(await page.locator("#line").isDisabled())) problems.push("the field still takes answers after the end");
      report(label, problems);
    } catch (error) {
      report(label, [String(error)]);
    }
  }
  await pastedAndStartedAgain(page, url, sessions[0], name, report);
  await phoneEnters(page, url, name, report);
  await endOfInputSigns(page, url, name, report);
  await spokenOnlyWhatIsNew(page, url, sessions[0], name, report);
  await namedAndDescribed(page, url, name, report);
  await injectedNothingRuns(browser, url, name, report);
  report(`${name}: no request but file: and data:`, refused.length ? refused : []);
  report(`${name}: no policy violation`, await page.evaluate(() => window.policyViolations));
  report(`${name}: no script error, no console error or warning`, errors);
  await context.close();
  fs.rmSync(folder, { recursive: true });
}

// A phone keyboard's Enter, as its events come: a keydown that carries no key
// while it composes, then a form submission; or a line break it inserts; or
// both at once. Each gives the program exactly one line.
const PHONE_ENTERS = {
  "a keydown while composing, then a submission": (input) => {
    input.dispatchEvent(new KeyboardEvent("keydown", { key: "Unidentified", keyCode: 229, bubbles: true }));
    input.form.requestSubmit();
  },
  "an inserted line break": (input) => {
    input.dispatchEvent(
      new InputEvent("beforeinput", { inputType: "insertLineBreak", bubbles: true, cancelable: true }),
    );
  },
  "a line break and a submission in one task": (input) => {
    input.dispatchEvent(
      new InputEvent("beforeinput", { inputType: "insertLineBreak", bubbles: true, cancelable: true }),
    );
    input.form.requestSubmit();
  },
};

async function phoneEnters(page, url, name, report) {
  for (const [how, enter] of Object.entries(PHONE_ENTERS)) {
    try {
      await page.goto(url);
      await settled(page);
      const before = await logText(page);
      await page.locator("#line").fill("fe80::1");
      await page.locator("#line").evaluate(`(${enter.toString()})(document.getElementById("line"))`);
      await takenAndSettled(page, before.length);
      const taken = (await logText(page)).slice(before.length);
      const field = await page.locator("#line").inputValue();
      // The line's echo, then the next question, which waits for its answer: no other line was given.
      const once = taken.startsWith("fe80::1\n") && !taken.slice("fe80::1\n".length).includes("\n");
      const problems = once && field === "" ? [] : [`the console then: ${JSON.stringify(taken)}, field "${field}"`];
      report(`${name}: a phone's Enter, ${how}`, problems);
    } catch (error) {
      report(`${name}: a phone's Enter, ${how}`, [String(error)]);
    }
  }
}

// Only Ctrl+Z ends the input: the sign it shows, typed or pasted as text, is
// text, wherever it stands beside a Ctrl+Z. Each way is keys, then the line
// the program is given (byte 26 where Ctrl+Z was pressed).
const SIGN = "\u241a";
const SIGN_WAYS = [
  ["the sign typed", async (page) => page.keyboard.insertText(`1${SIGN}`), `1${SIGN}`],
  ["the sign pasted with a line break", async (page) => paste(page, `1${SIGN}\r\n`), `1${SIGN}`],
  [
    "the sign typed after a Ctrl+Z",
    async (page) => {
      await page.keyboard.press("Control+z");
      await page.keyboard.insertText(SIGN);
    },
    `\u001a${SIGN}`,
  ],
  [
    "a Ctrl+Z's sign replaced by the sign typed",
    async (page) => {
      await page.keyboard.insertText("12");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.press("Control+z");
      await page.keyboard.press("Shift+ArrowLeft");
      await page.keyboard.insertText(SIGN);
    },
    `1${SIGN}2`,
  ],
  [
    "typing before and after a Ctrl+Z",
    async (page) => {
      await page.keyboard.insertText("13");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.press("Control+z");
      await page.keyboard.insertText("2");
      await page.keyboard.press("End");
      await page.keyboard.press("Backspace");
      await page.keyboard.insertText(SIGN);
    },
    `1\u001a2${SIGN}`,
  ],
];

async function endOfInputSigns(page, url, name, report) {
  for (const [how, keys, line] of SIGN_WAYS) {
    const label = `${name}: ${how}`;
    try {
      await page.goto(url);
      await settled(page);
      const before = await logText(page);
      await keys(page);
      if (!how.includes("pasted")) await page.keyboard.press("Enter");
      await takenAndSettled(page, before.length);
      const taken = (await logText(page)).slice(before.length);
      const endsInput = line.includes("\u001a");
      const problems = taken.startsWith(echoOf(line)) ? [] : [`echoed ${JSON.stringify(taken)}`];
      if ((await ended(page)) !== endsInput) problems.push(endsInput ? "the input went on" : "the input ended");
      report(label, problems);
    } catch (error) {
      report(label, [String(error)]);
    }
  }
}

// What an attacker could put into the page does not take effect: an inline
// script, an event handler attribute, a javascript: link, a <base> and a form
// that sends elsewhere are each refused by the page's policy, and said so.
function injectEverything() {
  window.injected = [];
  const image = document.createElement("img");
  image.setAttribute("onerror", "window.injected.push('handler')");
  image.src = "data:,no image";
  document.body.append(image);
  const script = document.createElement("script");
  script.textContent = "window.injected.push('script')";
  document.body.append(script);
  const link = document.createElement("a");
  link.href = "javascript:window.injected.push('link')";
  document.body.append(link);
  link.click();
  const base = document.createElement("base");
  base.href = "http://127.0.0.1:9/";
  document.head.append(base);
  const form = document.createElement("form");
  form.action = "http://127.0.0.1:9/";
  form.method = "post";
  document.body.append(form);
  form.submit();
}
const INJECTIONS = 5;

async function injectedNothingRuns(browser, url, name, report) {
  const label = `${name}: nothing injected runs`;
  const context = await browser.newContext();
  try {
    await context.addInitScript(recordPolicyViolations);
    const page = await context.newPage();
    await page.goto(url);
    await settled(page);
    await page.evaluate(injectEverything);
    // Each refusal is reported as it happens; what was not refused by then has run.
    await page
      .waitForFunction((count) => window.policyViolations.length >= count, INJECTIONS, { timeout: WAIT_MS })
      .catch(() => {});
    const injected = await page.evaluate(() => window.injected);
    const refused = (await page.evaluate(() => window.policyViolations)).join("; ");
    const problems = injected.length ? [`ran: ${injected}`] : [];
    if (refused.split("; ").length < INJECTIONS) problems.push(`only refused: ${refused}`);
    if (!refused.includes("base-uri") || !refused.includes("form-action")) problems.push(`refused: ${refused}`);
    report(label, problems);
  } catch (error) {
    report(label, [String(error)]);
  } finally {
    await context.close();
  }
}

// The page says which program it is, in its title and its heading, and the
// field which question it answers.
async function namedAndDescribed(page, url, name, report) {
  try {
    await page.goto(url);
    await settled(page);
    const program = name.replace(/\.html$/, "");
    const title = await page.title();
    const heading = await page.getByRole("heading", { level: 1 }).textContent();
    const problems =
      title.startsWith(`${program}: `) && heading === title ? [] : [`title "${title}", heading "${heading}"`];
    const described = await page.locator("#line").evaluate((input) => {
      const by = document.getElementById(input.getAttribute("aria-describedby"));
      return by ? by.textContent : null;
    });
    if (described !== (await logText(page))) problems.push(`the field described as "${described}"`);
    report(`${name}: named, and its field described by the question`, problems);
  } catch (error) {
    report(`${name}: named, and its field described by the question`, [String(error)]);
  }
}

// A screen reader hears what is new: the first prompt at the start, then only
// what each answer brought, never the whole console again.
async function spokenOnlyWhatIsNew(page, url, session, name, report) {
  const label = `${name}: only what is new is spoken`;
  try {
    await page.goto(url);
    await settled(page);
    const spokenText = () => page.locator("#spoken").textContent();
    const firstPrompt = await logText(page);
    const problems = [];
    if ((await spokenText()) !== firstPrompt) problems.push(`at the start "${await spokenText()}"`);
    await typeLine(page, session.lines[0], false);
    await takenAndSettled(page, firstPrompt.length);
    const after = await spokenText();
    if (after.includes(firstPrompt) || !(await logText(page)).endsWith(after)) problems.push(`then "${after}"`);
    const live = await page.locator("#console").getAttribute("aria-live");
    if (live !== "off") problems.push(`the log is aria-live="${live}"`);
    report(label, problems);
  } catch (error) {
    report(label, [String(error)]);
  }
}

// The first session pasted whole gives the console that typing it gave; Start again begins afresh.
async function pastedAndStartedAgain(page, url, session, name, report) {
  try {
    await page.goto(url);
    await settled(page);
    const typed = maskPlace(await typedConsole(page, session));
    await page.goto(url);
    await settled(page);
    await paste(page, session.lines.join("\r\n") + "\r\n");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "", null, { timeout: WAIT_MS });
    const pasted = maskPlace(await logText(page));
    report(`${name}: a paste of ${session.name}`, pasted === typed ? [] : [`got ${JSON.stringify(pasted)}`]);
    const firstPrompt = typed.slice(0, typed.indexOf(":") + 1);
    await page.getByRole("button", { name: "Start again" }).click();
    await settled(page);
    const fresh = await logText(page);
    const status = await page.locator("#status").textContent();
    const focused = await page.evaluate(() => document.activeElement.id);
    const problems = fresh === firstPrompt && status === "" && focused === "line" ? [] : [`${fresh} ${status}`];
    report(`${name}: Start again`, problems);
  } catch (error) {
    report(`${name}: a paste and Start again`, [String(error)]);
  }
}

async function typedConsole(page, session) {
  await typeSession(page, session.lines, false);
  return logText(page);
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const browser = await chromium.launch({
    executablePath: plan.chromium,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
  const results = [];
  const report = (label, problems) => results.push({ name: label, problems });
  try {
    for (const { page, sessions } of plan.pages) await checkPage(browser, page, sessions, report);
  } finally {
    await browser.close();
    fs.writeFileSync(plan.results, JSON.stringify(results));
  }
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
