"use strict";
// Each page copied alone into an empty folder, opened from the file in one
// browser engine (Chromium, Firefox or WebKit: engines.cjs), and sessions
// typed at it one line at a time: the program's output (the log without the
// echoed lines) must be the Windows build's, and the page must say its exit
// code. A paste of the same lines gives the same console; a Backspace slip
// edits the line; Start again starts afresh; no page shows a console error,
// a script error or a policy violation. Chromium also refuses every request
// but file: and data:, and must refuse none.
//
// usage: node page_sessions.cjs PLAN.json ENGINE, the plan of pages and sessions that tests/web/page_sessions.py
// writes; each check's name and problems go to the plan's results file, which that script reports.

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL, fileURLToPath } = require("url");
const { devices } = require("playwright-core");
const { openTab, placePage, copyWithHeadScript } = require("./engines.cjs");

const {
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
  paste,
} = require("./console_driving.cjs");

async function fieldState(tab) {
  return tab.evaluate(() => {
    const input = document.getElementById("line");
    return { value: input.value, disabled: input.disabled, focused: document.activeElement.id };
  });
}

// Each check is given the tab, the page's address and name, the first session and the report.
async function checkPage(tab, pagePath, sessions, report) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "page-"));
  const alone = path.join(folder, path.basename(pagePath));
  placePage(tab.engine, pagePath, alone);
  const name = path.basename(pagePath);
  const url = pathToFileURL(alone).href;
  for (const session of sessions) {
    const label = `${name}: ${session.name}${session.slip ? ", with Backspace slips" : ""}`;
    try {
      await tab.goto(url);
      const output = await typeSession(tab, session.lines, session.slip);
      const problems = outputProblems(output, session.stdout);
      const status = await statusText(tab);
      if (status !== `exit code ${session.exit_code}`) problems.push(`status "${status}"`);
      if (!(await fieldState(tab)).disabled) problems.push("the field still takes answers after the end");
      report(label, problems);
    } catch (error) {
      report(label, [String(error)]);
    }
  }
  const checks = [
    pastedAndStartedAgain,
    endedByEnter,
    phoneEnters,
    endOfInputSigns,
    spokenOnlyWhatIsNew,
    longLineShownWhole,
    namedAndDescribed,
    showsItsEnd,
    withoutBase64Decoder,
  ];
  for (const check of checks) await check(tab, url, name, sessions[0], report);
  if (tab.engine === "chromium") {
    await onPhones(tab.browser, url, name, sessions[0], report);
    await accessible(tab.browser, url, name, sessions[0], report);
  }
  if (tab.refused) report(`${name}: no request but file: and data:`, tab.refused.splice(0));
  report(`${name}: no policy violation, no script error, no console error or warning`, await tab.problems());
  await injectedNothingRuns(tab, url, name, sessions[0], report);
  await failureShown(tab, url, name, report);
  fs.rmSync(folder, { recursive: true });
}

// The address of a copy of the page beside it, named for what it adds: a script first in its head.
function pageWith(url, suffix, source) {
  const page = fileURLToPath(url);
  const copy = page.replace(/\.html$/, `-${suffix}.html`);
  copyWithHeadScript(page, copy, source);
  return pathToFileURL(copy).href;
}

// Runs a check's body, reporting what it found or the error that stopped it.
async function reported(label, report, body) {
  try {
    report(label, await body());
  } catch (error) {
    report(label, [String(error)]);
  }
}

// Puts a line in the field as a phone's keyboard would, all at once.
async function fill(tab, text) {
  await tab.evaluate((value) => {
    const input = document.getElementById("line");
    input.focus();
    input.value = value;
    input.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: value, bubbles: true }));
  }, text);
}

// A phone keyboard's Enter, as its events come: a keydown that carries no key
// while it composes, then a form submission; or a line break it inserts; or
// both at once. Each gives the program exactly one line.
const PHONE_ENTERS = {
  "a keydown while composing, then a submission": () => {
    const input = document.getElementById("line");
    input.dispatchEvent(new KeyboardEvent("keydown", { key: "Unidentified", keyCode: 229, bubbles: true }));
    input.form.requestSubmit();
  },
  "an inserted line break": () => {
    const input = document.getElementById("line");
    input.dispatchEvent(
      new InputEvent("beforeinput", { inputType: "insertLineBreak", bubbles: true, cancelable: true }),
    );
  },
  "a line break and a submission in one task": () => {
    const input = document.getElementById("line");
    input.dispatchEvent(
      new InputEvent("beforeinput", { inputType: "insertLineBreak", bubbles: true, cancelable: true }),
    );
    input.form.requestSubmit();
  },
};

async function phoneEnters(tab, url, name, session, report) {
  for (const [how, enter] of Object.entries(PHONE_ENTERS)) {
    await reported(`${name}: a phone's Enter, ${how}`, report, async () => {
      await tab.goto(url);
      await settled(tab);
      const before = await logText(tab);
      await fill(tab, "fe80::1");
      await tab.evaluate(enter);
      await takenAndSettled(tab, before.length);
      const taken = (await logText(tab)).slice(before.length);
      const field = (await fieldState(tab)).value;
      // The line's echo, then the next question, which waits for its answer: no other line was given.
      const once = taken.startsWith("fe80::1\n") && !taken.slice("fe80::1\n".length).includes("\n");
      return once && field === "" ? [] : [`the console then: ${JSON.stringify(taken)}, field "${field}"`];
    });
  }
}

// Phones as Chromium emulates them, and a phone keyboard's Enter as the
// browser itself gets it from an input method (the DevTools protocol's IME
// commands, so every event is trusted): a composed answer committed, then a
// line break or an Enter key that carries no key code.
const PHONES = {
  "Pixel 7": devices["Pixel 7"],
  "iPhone 15": devices["iPhone 15"],
  "a 360 px phone": { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};
const ANSWER = "fe80::1";
const composed = (cdp) =>
  cdp.send("Input.imeSetComposition", { text: ANSWER, selectionStart: ANSWER.length, selectionEnd: ANSWER.length });
const keyWithoutCode = async (cdp) => {
  await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", windowsVirtualKeyCode: 229, key: "Unidentified" });
  await cdp.send("Input.dispatchKeyEvent", { type: "char", text: "\r" });
  await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 229, key: "Unidentified" });
};
const IME_ENTERS = {
  "committed, then a line break": async (cdp) => {
    await composed(cdp);
    await cdp.send("Input.insertText", { text: ANSWER });
    await cdp.send("Input.insertText", { text: "\n" });
  },
  "committed, then an Enter without a key code": async (cdp) => {
    await composed(cdp);
    await cdp.send("Input.insertText", { text: ANSWER });
    await keyWithoutCode(cdp);
  },
  "an Enter without a key code while composing": async (cdp) => {
    await composed(cdp);
    await keyWithoutCode(cdp);
  },
};

// Nothing wider than the screen, and the field in view with the focus.
async function fitsTheScreen(page) {
  return page.evaluate(() => {
    const problems = [];
    const page = document.documentElement;
    if (page.scrollWidth > page.clientWidth) problems.push(`${page.scrollWidth} px wide in ${page.clientWidth}`);
    const field = document.getElementById("line").getBoundingClientRect();
    const inView =
      field.top >= 0 && field.bottom <= window.innerHeight && field.left >= 0 && field.right <= window.innerWidth;
    if (!inView) problems.push(`the field at ${JSON.stringify(field)} in ${window.innerWidth}x${window.innerHeight}`);
    if (document.activeElement.id !== "line") problems.push(`the focus on "${document.activeElement.id}"`);
    return problems;
  });
}

async function onPhones(browser, url, name, session, report) {
  for (const [phone, device] of Object.entries(PHONES)) {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    const tab = pageTab(page);
    await reported(`${name} on ${phone}: fits the screen, before and after a pass`, report, async () => {
      await page.goto(url);
      await settled(tab);
      const problems = (await fitsTheScreen(page)).map((problem) => `at the start: ${problem}`);
      for (const line of session.lines.slice(0, 2)) {
        const before = await logText(tab);
        await page.keyboard.type(line);
        await page.keyboard.press("Enter");
        await takenAndSettled(tab, before.length);
      }
      return problems.concat((await fitsTheScreen(page)).map((problem) => `after a pass: ${problem}`));
    });
    for (const [how, enter] of Object.entries(IME_ENTERS)) {
      await reported(`${name} on ${phone}: an input method's Enter, ${how}`, report, async () => {
        await page.goto(url);
        await settled(tab);
        const before = await logText(tab);
        const cdp = await context.newCDPSession(page);
        await enter(cdp);
        await cdp.detach();
        await takenAndSettled(tab, before.length);
        const taken = (await logText(tab)).slice(before.length);
        const field = await page.inputValue("#line");
        const once = taken.startsWith(`${ANSWER}\n`) && !taken.slice(ANSWER.length + 1).includes("\n");
        return once && field === "" ? [] : [`the console then: ${JSON.stringify(taken)}, field "${field}"`];
      });
    }
    await context.close();
  }
}

// axe-core's checks of WCAG 2.0, 2.1 and 2.2, levels A and AA, in each way a
// person may see the page: wide, on a narrow screen, zoomed (a zoomed page is
// a narrower one in CSS pixels), dark, and in forced colours; at the first
// question, after a pass and after the end.
const AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
const VIEWS = {
  "1280 px": { viewport: { width: 1280, height: 800 } },
  "320 px": { viewport: { width: 320, height: 640 } },
  "200 % zoom": { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
  "400 % zoom": { viewport: { width: 320, height: 200 }, deviceScaleFactor: 4 },
  "dark colours": { viewport: { width: 1280, height: 800 }, colorScheme: "dark" },
  "forced colours": { viewport: { width: 1280, height: 800 }, forcedColors: "active" },
};

async function axeViolations(page) {
  // Through the DevTools protocol, which the page's policy does not govern: the page itself would refuse it.
  await page.evaluate(require("axe-core").source);
  const found = await page.evaluate(
    (tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags } }),
    AXE_TAGS,
  );
  return found.violations.map(
    (violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target).join(", ")}`,
  );
}

async function accessible(browser, url, name, session, report) {
  for (const [view, options] of Object.entries(VIEWS)) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    const tab = pageTab(page);
    await reported(`${name}, ${view}: no accessibility violation`, report, async () => {
      await page.goto(url);
      await settled(tab);
      const problems = (await axeViolations(page)).map((problem) => `at the first question: ${problem}`);
      for (const [at, line] of session.lines.entries()) {
        if (await ended(tab)) break;
        const before = await logText(tab);
        await page.keyboard.type(line.replaceAll("\u001a", ""));
        await page.keyboard.press("Enter");
        await takenAndSettled(tab, before.length);
        if (at === 1) problems.push(...(await axeViolations(page)).map((problem) => `after a pass: ${problem}`));
      }
      await untilEnded(tab);
      return problems.concat((await axeViolations(page)).map((problem) => `after the end: ${problem}`));
    });
    await context.close();
  }
}

// Only Ctrl+Z ends the input: the sign it shows, typed or pasted as text, is
// text, wherever it stands beside a Ctrl+Z. Each way is keys, then the line
// the program is given (byte 26 where Ctrl+Z was pressed).
const SIGN = "\u241a";
const SIGN_WAYS = [
  ["the sign typed", async (tab) => tab.type(`1${SIGN}`), `1${SIGN}`],
  ["the sign pasted with a line break", async (tab) => paste(tab, `1${SIGN}\r\n`), `1${SIGN}`],
  [
    "the sign typed after a Ctrl+Z",
    async (tab) => {
      await tab.press("Control+z");
      await tab.type(SIGN);
    },
    `\u001a${SIGN}`,
  ],
  [
    "a Ctrl+Z's sign replaced by the sign typed",
    async (tab) => {
      await tab.type("12");
      await tab.press("ArrowLeft");
      await tab.press("Control+z");
      await tab.press("Shift+ArrowLeft");
      await tab.type(SIGN);
    },
    `1${SIGN}2`,
  ],
  [
    "typing before and after a Ctrl+Z",
    async (tab) => {
      await tab.type("13");
      await tab.press("ArrowLeft");
      await tab.press("Control+z");
      await tab.type("2");
      await tab.press("End");
      await tab.press("Backspace");
      await tab.type(SIGN);
    },
    `1\u001a2${SIGN}`,
  ],
];

async function endOfInputSigns(tab, url, name, session, report) {
  for (const [how, keys, line] of SIGN_WAYS) {
    await reported(`${name}: ${how}`, report, async () => {
      await tab.goto(url);
      await settled(tab);
      const before = await logText(tab);
      await keys(tab);
      if (!how.includes("pasted")) await tab.press("Enter");
      await takenAndSettled(tab, before.length);
      const taken = (await logText(tab)).slice(before.length);
      const endsInput = line.includes("\u001a");
      const problems = taken.startsWith(echoOf(line)) ? [] : [`echoed ${JSON.stringify(taken)}`];
      if ((await ended(tab)) !== endsInput) problems.push(endsInput ? "the input went on" : "the input ended");
      return problems;
    });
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
  try {
    form.submit();
  } catch {
    // Firefox refuses it by throwing, as well as by the report.
  }
}
const INJECTIONS = 5;

// Last on a page: the refusals it causes are what it reads, not the page's problems.
async function injectedNothingRuns(tab, url, name, session, report) {
  await reported(`${name}: nothing injected runs`, report, () =>
    tab.quietly(async () => {
      await tab.goto(url);
      await settled(tab);
      await tab.evaluate(injectEverything);
      // Each refusal is reported as it happens; what was not refused by then has run.
      await tab.waitFor((count) => window.policyViolations.length >= count, INJECTIONS, WAIT_MS).catch(() => {});
      const injected = await tab.evaluate(() => window.injected);
      const refused = (await tab.evaluate(() => window.policyViolations)).join("; ");
      const problems = injected.length ? [`ran: ${injected}`] : [];
      if (refused.split("; ").length < INJECTIONS) problems.push(`only refused: ${refused}`);
      if (!refused.includes("base-uri") || !refused.includes("form-action")) problems.push(`refused: ${refused}`);
      return problems;
    }),
  );
}

// The program's first write fails, as a fault in its JavaScript would: in the page, before its first wait.
function failAtFirstWrite() {
  const Instance = window.WebAssembly.Instance;
  window.WebAssembly.Instance = function (module, imports) {
    for (const space of Object.values(imports)) {
      for (const [name, host] of Object.entries(space)) {
        if (!String(host).includes("consoleWrite")) continue;
        space[name] = () => {
          throw new Error("failed at the first write");
        };
      }
    }
    return new Instance(module, imports);
  };
}

// Last on a page too: a failure in the program's run shows as a script error, never silenced.
async function failureShown(tab, url, name, report) {
  await reported(`${name}: a failure in the program's run shows as a script error`, report, () =>
    tab.quietly(async () => {
      await tab.goto(pageWith(url, "failing", `(${failAtFirstWrite})();`));
      const seen = [];
      // WebKit hides the text of a file: page's errors: "Script error.", which no other load shows.
      const muted = tab.engine === "webkit" ? "Script error." : null;
      const failed = () => seen.some((text) => text.includes("failed at the first write") || text === muted);
      for (const until = Date.now() + WAIT_MS; !failed() && Date.now() < until;) {
        seen.push(...(await tab.consoleSeen()));
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return failed() ? [] : [`the console showed ${JSON.stringify(seen)}`];
    }),
  );
}

// The page says which program it is, in its title and its heading, and the
// field which question it answers.
async function namedAndDescribed(tab, url, name, session, report) {
  await reported(`${name}: named, and its field described by the question`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    const program = name.replace(/\.html$/, "");
    const { title, heading, described, summary } = await tab.evaluate(() => {
      const input = document.getElementById("line");
      const by = document.getElementById(input.getAttribute("aria-describedby"));
      const headings = document.querySelectorAll("h1");
      const meta = document.querySelector('meta[name="description"]');
      return {
        title: document.title,
        heading: headings.length === 1 ? headings[0].textContent : `${headings.length} headings`,
        described: by ? by.textContent : null,
        summary: meta ? meta.content : "",
      };
    });
    const problems =
      title.startsWith(`${program}: `) && heading === title ? [] : [`title "${title}", heading "${heading}"`];
    if (!summary.startsWith(title)) problems.push(`its description "${summary}"`);
    if (described !== (await logText(tab))) problems.push(`the field described as "${described}"`);
    return problems;
  });
}

// A screen reader hears what is new: the first prompt as the field's
// description, then only what each answer brought, never the whole console
// again.
async function spokenOnlyWhatIsNew(tab, url, name, session, report) {
  await reported(`${name}: only what is new is spoken`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    const spokenText = () => tab.evaluate(() => document.getElementById("spoken").textContent);
    const firstPrompt = await logText(tab);
    const problems = [];
    // The first question is the field's description, said with its focus: not spoken a second time.
    const described = await tab.evaluate(() => document.getElementById("question").textContent);
    if ((await spokenText()) !== "" || described !== firstPrompt) {
      problems.push(`at the start "${await spokenText()}", the field described as "${described}"`);
    }
    await typeLine(tab, session.lines[0], false);
    await takenAndSettled(tab, firstPrompt.length);
    const after = await spokenText();
    if (after.includes(firstPrompt) || !(await logText(tab)).endsWith(after)) problems.push(`then "${after}"`);
    const live = await tab.evaluate(() => document.getElementById("console").getAttribute("aria-live"));
    if (live !== "off") problems.push(`the log is aria-live="${live}"`);
    return problems;
  });
}

// A pasted line of a megabyte goes into the log a part of it each frame (in more than one batch of changes),
// in parts that end where the log's rows do: every part but the last of one length, the text before the
// first part too. The program waits again only once the whole line is shown; a screen reader hears its
// start and its length.
const LONG_LINE = 1 << 20;
async function longLineShownWhole(tab, url, name, session, report) {
  await reported(`${name}: a pasted line of a megabyte, shown whole in parts`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    const before = (await logText(tab)).length;
    await tab.evaluate(() => {
      window.logBatches = 0;
      new MutationObserver(() => (window.logBatches += 1)).observe(document.getElementById("console"), {
        childList: true,
        subtree: true,
      });
      // Each text the region is given: a long run may be drawn more than once before the program waits.
      window.spokenTexts = [];
      const spoken = document.getElementById("spoken");
      new MutationObserver(() => window.spokenTexts.push(spoken.textContent)).observe(spoken, { childList: true });
    });
    await paste(tab, "1".repeat(LONG_LINE) + "\r\n");
    await takenAndSettled(tab, before);
    const seen = await tab.evaluate((length) => {
      const log = document.getElementById("console");
      const line = [...log.children].find((block) => block.textContent.length > length);
      const nodes = line ? [...line.childNodes] : []; // text nodes (3) before the parts (1)
      const lead = nodes.filter((node) => node.nodeType === 3).map((node) => node.textContent.length);
      const parts = nodes.filter((node) => node.nodeType === 1).map((node) => node.textContent.length);
      const text = log.textContent;
      return {
        at: text.indexOf("1".repeat(length) + "\n"),
        after: text.length - text.lastIndexOf("1".repeat(length) + "\n") - length - 1,
        lead: lead.reduce((sum, n) => sum + n, 0),
        parts,
        batches: window.logBatches,
        spoken: window.spokenTexts,
      };
    }, LONG_LINE);
    const problems = [];
    if (seen.at !== before || seen.after <= 0) problems.push(`the line at ${seen.at} of a log of ${before} before it`);
    const full = seen.parts.slice(0, -1);
    if (full.length === 0 || full.some((length) => length !== seen.lead)) {
      problems.push(`parts of ${seen.parts.slice(0, 5)}... after ${seen.lead} characters`);
    }
    if (seen.batches < 2) problems.push(`put in the log in ${seen.batches} batch`);
    const spokenLine = `${"1".repeat(80)}… (${LONG_LINE} characters)\n`;
    if (!seen.spoken.some((text) => text.startsWith(spokenLine) && text.length < 1000)) {
      problems.push(`spoken as ${seen.spoken.map((text) => text.slice(0, 120))}`);
    }
    return problems;
  });
}

// An engine older than Uint8Array.fromBase64 decodes the page's module by itself.
async function withoutBase64Decoder(tab, url, name, session, report) {
  await reported(`${name}: ${session.name}, in an engine without Uint8Array.fromBase64`, report, async () => {
    const source = "delete Uint8Array.fromBase64; window.decoderGone = !Uint8Array.fromBase64;";
    await tab.goto(pageWith(url, "older", source));
    if (!(await tab.evaluate(() => window.decoderGone))) return ["the decoder is still there"];
    return outputProblems(await typeSession(tab, session.lines, false), session.stdout);
  });
}

// A log shorter than what it holds shows its last line once the page has drawn it.
async function showsItsEnd(tab, url, name, session, report) {
  await reported(`${name}: a log too short for its lines shows its end`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    await tab.evaluate(() => {
      document.getElementById("console").style.maxHeight = "4rem";
    });
    await typeSession(tab, session.lines, false);
    const overflows = await tab.evaluate(() => {
      const log = document.getElementById("console");
      return log.scrollHeight > log.clientHeight;
    });
    if (!overflows) return ["the log is not too short: the check would show nothing"];
    await waitInPage(tab, "for the log to show its end", () => {
      const log = document.getElementById("console");
      return log.scrollTop + log.clientHeight >= log.scrollHeight - 1;
    });
    return [];
  });
}

// Until Start again takes a key: a moment after the end, so that no press of the end's makes it.
async function takesKeys(tab) {
  await waitInPage(tab, "for Start again to take a key", () => {
    const from = Number(document.getElementById("again").dataset.takesKeysFrom);
    return performance.now() >= from;
  });
}

// The Enter that ends the program, held so that it repeats, then pressed again at once, as a
// person does who presses it twice: the report stays, the program does not start again.
async function endedByEnter(tab, url, name, session, report) {
  await reported(`${name}: a held Enter, then a double Enter, at the end`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    for (const line of session.lines.slice(0, -1)) {
      const before = (await logText(tab)).length;
      await typeLine(tab, line, false);
      await takenAndSettled(tab, before);
    }
    const start = await logText(tab);
    await tab.type(session.lines.at(-1));
    await tab.keyDown("Enter");
    await untilEnded(tab);
    for (let repeat = 0; repeat < 3; repeat++) await tab.keyDown("Enter");
    await tab.keyUp("Enter");
    await tab.press("Enter");
    // A press that Start again took has wiped the console by the time the key's events are through.
    const finished = await logText(tab);
    const problems = finished.startsWith(start) && finished.length > start.length ? [] : ["the report is gone"];
    if (!(await ended(tab))) problems.push("the program started again");
    if ((await fieldState(tab)).focused !== "again") problems.push("Start again has not the focus");
    return problems;
  });
}

// The first session pasted whole gives the console that typing it gave; Start
// again, which has the focus once the program has ended, begins afresh.
async function pastedAndStartedAgain(tab, url, name, session, report) {
  await reported(`${name}: a paste of ${session.name}`, report, async () => {
    await tab.goto(url);
    await settled(tab);
    await typeSession(tab, session.lines, false);
    const typed = maskPlace(await logText(tab));
    await tab.goto(url);
    await settled(tab);
    await paste(tab, session.lines.join("\r\n") + "\r\n");
    await untilEnded(tab);
    const pasted = maskPlace(await logText(tab));
    return pasted === typed ? [] : [`got ${JSON.stringify(pasted)}`];
  });
  await reported(`${name}: Start again`, report, async () => {
    const finished = await logText(tab);
    const firstPrompt = finished.slice(0, finished.indexOf(":") + 1);
    if ((await fieldState(tab)).focused !== "again") return ["Start again has not the focus at the end"];
    await takesKeys(tab);
    // What a screen reader says as the field takes the focus: its description, the new run's question.
    await tab.evaluate(() => {
      const field = document.getElementById("line");
      const record = () => (window.describedAtFocus = document.getElementById("question").textContent);
      field.addEventListener("focus", record, { once: true });
    });
    await tab.press("Enter");
    // Until the new run waits for its first answer (the old one's status gone).
    await waitInPage(
      tab,
      "for the new run's first question",
      () =>
        document.getElementById("status").textContent === "" &&
        document.getElementById("console").getAttribute("aria-busy") === "false",
    );
    const fresh = await logText(tab);
    const status = await statusText(tab);
    const field = await fieldState(tab);
    const problems = fresh === firstPrompt && status === "" ? [] : [`${fresh} ${status}`];
    if (field.focused !== "line" || field.disabled) problems.push(`the field: ${JSON.stringify(field)}`);
    const described = await tab.evaluate(() => window.describedAtFocus);
    if (described !== firstPrompt) problems.push(`the field described as ${JSON.stringify(described)} at its focus`);
    return problems;
  });
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const engine = process.argv[3];
  const results = [];
  const report = (label, problems) => results.push({ name: `${engine}: ${label}`, problems });
  const tab = await openTab(engine, plan);
  try {
    for (const { page, sessions } of plan.pages) await checkPage(tab, page, sessions, report);
  } finally {
    await tab.close();
    fs.writeFileSync(plan.results, JSON.stringify(results));
  }
}

main().catch((error) => {
  console.log(String(error));
  process.exitCode = 1;
});
