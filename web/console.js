"use strict";
// A console for one program in a page, as a Windows console window shows it:
// the program's output, and each line the user typed, echoed where the
// program takes it. Enter ends a line with CR LF; a paste of several lines is
// taken line by line; Ctrl+Z, then Enter, ends the input.

(function () {
  const log = document.getElementById("console");
  const spoken = document.getElementById("spoken");
  const question = document.getElementById("question");
  const form = document.getElementById("line-form");
  const input = document.getElementById("line");
  const status = document.getElementById("status");
  const again = document.getElementById("again");
  // Ctrl+Z shows as this sign in the line being typed and goes to the program as byte 26. The same sign
  // typed or pasted as text is text: which signs Ctrl+Z made is kept beside the field, a mark a character.
  const END_OF_INPUT_SIGN = "\u241a";
  const BY_CTRL_Z = "z";
  const TYPED = ".";
  // A run that takes many lines at once lets the page draw at least this often.
  const DRAW_EVERY_MS = 50;

  let run = null;

  // The log holds a block per line, its line break inside it: what is added
  // lays out only the last line and those after it, so that a long answer
  // does not slow every later prompt by laying itself out again. A long line
  // is held in parts, a block each, that end where a row of the log ends, and
  // a long text goes into the log a part of it each frame: laid out at once, a
  // pasted line of a megabyte held WebKit's page for most of a second.
  const LOG_PART = 4096;
  const LOG_CHARACTERS_A_FRAME = 32768;
  let lastLine = null;
  let lastPart = null;
  let lastLineLength = 0;
  let partLength = 0;
  let logQueue = [];
  let logDrawing = false;
  let logShownWaiters = [];

  // Characters a row of the log holds, measured once a line needs parts.
  function partLengthOf() {
    const probe = document.createElement("span");
    probe.textContent = "0".repeat(100);
    log.append(probe);
    const characterWidth = probe.getBoundingClientRect().width / 100;
    probe.remove();
    const style = window.getComputedStyle(log);
    const width = log.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const columns = Math.max(1, Math.floor(width / characterWidth));
    return Math.max(columns, Math.floor(LOG_PART / columns) * columns);
  }

  // A line's text goes into its block, or once it is long into parts of it, each part's rows full but the
  // last's (a line break alone stays in the part before it, which it would otherwise show as an empty row).
  function appendToLine(text) {
    if (!partLength && lastLineLength + text.length > LOG_PART) partLength = partLengthOf();
    while (text) {
      if (partLength && lastLineLength > 0 && lastLineLength % partLength === 0 && text !== "\n") {
        lastPart = document.createElement("div");
        lastLine.append(lastPart);
      }
      const room = partLength ? partLength - (lastLineLength % partLength) : text.length;
      const piece = text === "\n" ? text : text.slice(0, room);
      lastPart.append(piece);
      lastLineLength += piece.length;
      text = text.slice(piece.length);
    }
  }

  // At most the characters given of the text, into the log; what is left of it.
  function putInLog(text, characters) {
    let at = 0;
    while (at < text.length && characters > 0) {
      const lineBreak = text.indexOf("\n", at);
      const end = Math.min(lineBreak < 0 ? text.length : lineBreak + 1, at + characters);
      if (!lastLine) {
        lastLine = lastPart = document.createElement("div");
        lastLineLength = 0;
        log.append(lastLine);
      }
      appendToLine(text.slice(at, end));
      characters -= end - at;
      if (text[end - 1] === "\n") lastLine = null;
      at = end;
    }
    return text.slice(at);
  }

  function drawLog() {
    let characters = LOG_CHARACTERS_A_FRAME;
    while (logQueue.length > 0 && characters > 0) {
      const text = logQueue[0];
      const left = putInLog(text, characters);
      characters -= text.length - left.length;
      if (left) logQueue[0] = left;
      else logQueue.shift();
    }
    scrollToEnd();
    if (logQueue.length > 0) {
      logDrawing = true;
      window.requestAnimationFrame(drawLog);
      return;
    }
    logDrawing = false;
    for (const waiter of logShownWaiters.splice(0)) waiter();
  }

  function showInLog(text) {
    logQueue.push(text);
    if (!logDrawing) drawLog();
  }

  // Once all that was given to the log is in it.
  function logShown() {
    if (logQueue.length === 0) return Promise.resolve();
    return new Promise((resolve) => logShownWaiters.push(resolve));
  }

  function clearLog() {
    log.textContent = "";
    lastLine = lastPart = null;
    lastLineLength = 0;
    logQueue = [];
    logShownWaiters = [];
  }

  // The log shows its end, from the next frame: read now, its height would lay the page out at each draw
  // (and before the first prompt), where the frame lays it out once.
  let scrollAsked = false;
  function scrollToEnd() {
    if (scrollAsked) return;
    scrollAsked = true;
    window.requestAnimationFrame(() => {
      scrollAsked = false;
      log.scrollTop = log.scrollHeight;
    });
  }

  // The bytes of the program's output as a console shows them: UTF-8, CR LF as one line break.
  function outputText(decoder, bytes, carry) {
    const text = carry.value + decoder.decode(bytes, { stream: true });
    carry.value = text.endsWith("\r") ? "\r" : "";
    const whole = carry.value ? text.slice(0, -1) : text;
    return whole.replace(/\r\n/g, "\n").replace(/\r/g, "");
  }

  function echoOf(line) {
    return line.replaceAll("\u001a", "^Z") + "\n";
  }

  // What a screen reader says of new text: a line too long to listen to, as its start and its length.
  const SPOKEN_LINE_LIMIT = 500;
  const SPOKEN_START = 80;
  function spokenOf(text) {
    if (text.length <= SPOKEN_LINE_LIMIT) return text;
    return text
      .split("\n")
      .map((line) =>
        line.length <= SPOKEN_LINE_LIMIT ? line : `${line.slice(0, SPOKEN_START)}… (${line.length} characters)`,
      )
      .join("\n");
  }

  function newRun() {
    const state = {
      lines: [],
      pending: new Uint8Array(0),
      waiting: null,
      text: "",
      decoder: new TextDecoder(),
      carry: { value: "" },
      drawn: performance.now(),
      ended: false,
      answered: false,
    };

    // Only what is new goes to the spoken region: a screen reader says that,
    // never the whole console again.
    function draw() {
      if (state.text) {
        showInLog(state.text);
        // The first question is the field's description, which a screen reader says as the field takes
        // the focus: spoken from the region as well, it would be heard twice.
        if (state.answered) spoken.textContent = spokenOf(state.text);
        // The field is described by the question it answers: the console's last line.
        const lineStart = state.text.lastIndexOf("\n") + 1;
        question.textContent = (lineStart > 0 ? "" : question.textContent) + state.text.slice(lineStart);
        state.text = "";
        scrollToEnd();
      }
      state.drawn = performance.now();
    }

    function show(text) {
      state.text += text;
    }

    function take(capacity) {
      if (state.pending.length === 0) {
        const line = state.lines.shift();
        show(echoOf(line));
        state.pending = new TextEncoder().encode(line + "\r\n");
      }
      const part = state.pending.slice(0, capacity);
      state.pending = state.pending.subarray(part.length);
      return part;
    }

    // Bytes of the lines given, or null when the program must wait first:
    // for a line, or for the page to draw during a long run of lines.
    state.take = function (capacity) {
      const none = state.pending.length === 0 && state.lines.length === 0;
      if (none || performance.now() - state.drawn > DRAW_EVERY_MS) return null;
      return take(capacity);
    };

    state.wait = async function () {
      draw();
      if (state.pending.length > 0 || state.lines.length > 0) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        return;
      }
      await logShown();
      if (run !== state) return;
      log.setAttribute("aria-busy", "false");
      await new Promise((resolve) => {
        state.waiting = resolve;
      });
      log.setAttribute("aria-busy", "true");
    };

    state.write = function (bytes) {
      show(outputText(state.decoder, bytes, state.carry));
    };

    state.enter = function (line) {
      state.answered = true;
      state.lines.push(line);
      const waiting = state.waiting;
      state.waiting = null;
      if (waiting) waiting();
    };

    state.exit = async function (code) {
      state.ended = true;
      input.disabled = true;
      draw();
      await logShown();
      if (run !== state) return;
      log.setAttribute("aria-busy", "false");
      status.textContent = "exit code " + code;
      freshKeys.clear();
      again.dataset.takesKeysFrom = String(performance.now() + DELIBERATE_MS);
      again.hidden = false;
      again.focus();
    };

    return state;
  }

  // The field has the focus from the start (autofocus: asking for it here would lay the page out before
  // the program starts); Start again gives it back.
  function start(restarted) {
    clearLog();
    spoken.textContent = "";
    question.textContent = "";
    input.disabled = false;
    status.textContent = "";
    again.hidden = true;
    setField("", "");
    run = newRun();
    log.setAttribute("aria-busy", "true");
    // eslint-disable-next-line no-undef -- defined by the program's script before this one
    createProgram({
      // The module web/module_start.js compiled, instantiated at once: the program runs to its first
      // wait within this call.
      instantiateWasm: function (imports, received) {
        received(new WebAssembly.Instance(window.programModule, imports));
        return {};
      },
      consoleTake: run.take,
      consoleWait: run.wait,
      consoleWrite: run.write,
      consoleExit: run.exit,
      // emscripten ends a run by throwing what it gives here. As main first waits, that is the status of
      // a main that has not ended (the run's end is consoleExit's), not thrown: the throw cost the first
      // prompt 2 ms. A failure is thrown as ever.
      quit: function (status, thrown) {
        if (thrown.name !== "ExitStatus") throw thrown;
      },
      print: function () {},
      printErr: function () {},
    });
    if (restarted) input.focus();
  }

  // The field's text as last seen and its marks, always of one length.
  let previousValue = "";
  let marks = "";
  function setField(value, newMarks) {
    input.value = value;
    previousValue = value;
    marks = newMarks;
  }

  // What the user typed, as the program gets it: byte 26 where Ctrl+Z was pressed.
  function lineOf(value, lineMarks) {
    let line = "";
    let from = 0;
    for (let at = lineMarks.indexOf(BY_CTRL_Z); at >= 0; at = lineMarks.indexOf(BY_CTRL_Z, at + 1)) {
      line += value.slice(from, at) + "\u001a";
      from = at + 1;
    }
    return line + value.slice(from);
  }

  // Whatever changed the field (typing, a paste, a phone's keyboard, undo), its new text is typed text;
  // what is before and after the change keeps its marks. The selection it replaced is changed even
  // where the same text took its place.
  let editedSelection = null;
  function followEdit() {
    const value = input.value;
    const [from, to] = editedSelection || [value.length, 0];
    editedSelection = null;
    let before = 0;
    while (before < Math.min(value.length, marks.length, from) && value[before] === previousValue[before]) before++;
    let after = 0;
    const room = Math.min(value.length - before, marks.length - Math.max(before, to));
    while (after < room && value[value.length - 1 - after] === previousValue[marks.length - 1 - after]) after++;
    const inserted = value.length - before - after;
    marks = marks.slice(0, before) + TYPED.repeat(inserted) + marks.slice(marks.length - after);
    previousValue = value;
  }

  function insertCtrlZ() {
    const start = input.selectionStart;
    const end = input.selectionEnd;
    input.setRangeText(END_OF_INPUT_SIGN, start, end, "end");
    marks = marks.slice(0, start) + BY_CTRL_Z + marks.slice(end);
    previousValue = input.value;
  }

  // The line in the field goes to the program: on a hardware Enter, and on a
  // phone keyboard's, whose keydown carries no key while it composes and
  // which then submits the form or inserts a line break. Some give both for
  // one Enter: a submission just after a line break, with the field emptied
  // by it, is that same Enter.
  const SAME_ENTER_MS = 100;
  let lineBreakAt = -Infinity;
  function submitLine() {
    if (run && !run.ended) run.enter(lineOf(input.value, marks));
    setField("", "");
  }

  form.addEventListener("submit", function (event) {
    event.preventDefault();
    if (input.value === "" && event.timeStamp - lineBreakAt < SAME_ENTER_MS) return;
    submitLine();
  });

  input.addEventListener("beforeinput", function (event) {
    if (event.inputType !== "insertLineBreak" && event.inputType !== "insertParagraph") {
      if (input.selectionStart !== input.selectionEnd) editedSelection = [input.selectionStart, input.selectionEnd];
      return;
    }
    event.preventDefault();
    lineBreakAt = event.timeStamp;
    submitLine();
  });

  input.addEventListener("keydown", function (event) {
    if (event.isComposing || event.keyCode === 229) return;
    if (event.key === "Enter") {
      event.preventDefault();
      submitLine();
    } else if (event.ctrlKey && !event.altKey && (event.key === "z" || event.key === "Z")) {
      event.preventDefault();
      insertCtrlZ();
    }
  });

  input.addEventListener("paste", function (event) {
    const pasted = event.clipboardData ? event.clipboardData.getData("text") : "";
    if (!/[\r\n]/.test(pasted)) return;
    event.preventDefault();
    // Not through the input, which would drop the line breaks.
    const value = input.value;
    const start = input.selectionStart;
    const end = input.selectionEnd;
    const typed = value.slice(0, start) + pasted + value.slice(end);
    const typedMarks = marks.slice(0, start) + TYPED.repeat(pasted.length) + marks.slice(end);
    const lines = [];
    let lineStart = 0;
    for (const lineBreak of typed.matchAll(/\r\n|\r|\n/g)) {
      lines.push(lineOf(typed.slice(lineStart, lineBreak.index), typedMarks.slice(lineStart, lineBreak.index)));
      lineStart = lineBreak.index + lineBreak[0].length;
    }
    setField(typed.slice(lineStart), typedMarks.slice(lineStart));
    for (const line of lines) {
      if (run && !run.ended) run.enter(line);
    }
  });

  input.addEventListener("input", followEdit);

  log.addEventListener("click", function () {
    // Text being selected for copying keeps its selection.
    if (!window.getSelection().toString()) input.focus();
  });

  // Start again takes a deliberate press: never the Enter that ended the
  // program, its repeats, a key down since before the end, or a key pressed
  // again within a moment of it (a double press), any of which would wipe the
  // report. A pointer's click, or a screen reader's, is deliberate.
  const DELIBERATE_MS = 1000;
  // A click a key makes comes in the same task as that key's event.
  const CLICK_OF_A_KEY_MS = 50;
  const freshKeys = new Set();
  let lastKey = { code: "", at: -Infinity };
  document.addEventListener(
    "keydown",
    function (event) {
      lastKey = { code: event.code, at: event.timeStamp };
      const inTime = event.timeStamp >= Number(again.dataset.takesKeysFrom);
      if (!event.repeat && run && run.ended && inTime) freshKeys.add(event.code);
    },
    true,
  );
  document.addEventListener(
    "keyup",
    function (event) {
      lastKey = { code: event.code, at: event.timeStamp };
    },
    true,
  );
  again.addEventListener("click", function (event) {
    const byKey = event.detail === 0 && event.timeStamp - lastKey.at < CLICK_OF_A_KEY_MS;
    if (byKey && !freshKeys.has(lastKey.code)) return;
    start(true);
  });

  start();
})();
