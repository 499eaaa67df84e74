const { chromium, devices } = require("playwright-core");
(async () => {
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
  const seqs = {
    "commit then insertText newline": async (cdp) => {
      await cdp.send("Input.imeSetComposition", { text: "fe80::1", selectionStart: 7, selectionEnd: 7 });
      await cdp.send("Input.insertText", { text: "fe80::1" });
      await cdp.send("Input.insertText", { text: "\n" });
    },
    "commit then keydown 229 enter": async (cdp) => {
      await cdp.send("Input.imeSetComposition", { text: "fe80::1", selectionStart: 7, selectionEnd: 7 });
      await cdp.send("Input.insertText", { text: "fe80::1" });
      await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", windowsVirtualKeyCode: 229, key: "Unidentified" });
      await cdp.send("Input.dispatchKeyEvent", { type: "char", text: "\r" });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 229, key: "Unidentified" });
    },
    "composing then 229 enter": async (cdp) => {
      await cdp.send("Input.imeSetComposition", { text: "fe80::1", selectionStart: 7, selectionEnd: 7 });
      await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", windowsVirtualKeyCode: 229, key: "Unidentified" });
      await cdp.send("Input.dispatchKeyEvent", { type: "char", text: "\r" });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", windowsVirtualKeyCode: 229, key: "Unidentified" });
    },
  };
  for (const [name, seq] of Object.entries(seqs)) {
    const context = await browser.newContext({ ...devices["Pixel 7"] });
    const page = await context.newPage();
    await page.goto("file:///tmp/ff/vantrel.html");
    await page.waitForFunction(() => document.getElementById("console").getAttribute("aria-busy") === "false");
    await page.evaluate(() => { window.ev = []; const i = document.getElementById("line");
      for (const t of ["keydown", "beforeinput", "input", "compositionstart", "compositionend"]) i.addEventListener(t, (e) => window.ev.push(`${t}:${e.inputType || e.key || ""}:${e.keyCode || ""}:${e.isTrusted}`), true);
      i.form.addEventListener("submit", (e) => window.ev.push("submit:" + e.isTrusted), true); });
    const cdp = await context.newCDPSession(page);
    await page.locator("#line").tap();
    await seq(cdp);
    await new Promise(r => setTimeout(r, 300));
    console.log(name, JSON.stringify(await page.evaluate(() => window.ev)), JSON.stringify((await page.evaluate(() => document.getElementById("console").textContent)).slice(0, 60)), await page.inputValue("#line"));
    await context.close();
  }
  await browser.close();
})().catch(e => { console.log("ERR", e); process.exit(1); });
