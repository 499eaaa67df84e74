#!/usr/bin/env python3
"""What a screen reader hears of each page: a headed Chromium in a virtual
display, its accessibility tree on an AT-SPI bus in a session bus of its
own, and a listener on that bus (tests/web/screen_reader_listener.py, in
a Python with Debian's pyatspi) while web/tests/screen_reader.cjs loads
each page and types its first answer. The first question must be heard
once: as the description of the field that takes the focus, and from no
live region; after the answer, something must be heard from a live region,
and none of it may hold the first question again.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from tests.harness import Results
from tests.web.page_sessions import SESSIONS, WEB, sessions_of
from tools.browser_engines import engine_setup, found

LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen_reader_listener.py")


def pyatspi_python():
    """A Python that has pyatspi: this one, else the system's, or PYATSPI_PYTHON."""
    candidates = [os.environ.get("PYATSPI_PYTHON"), sys.executable, "/usr/bin/python3"]
    for python in filter(None, candidates):
        if subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    return "python3-with-pyatspi"


def heard(events, start, end):
    """The texts inserted into a live region between the two times."""
    return [
        e["text"]
        for e in events
        if start <= e["time"] < end and e["type"].endswith(":insert") and e["live"] not in (None, "off")
    ]


def judge(checks, program, first_question, marks, events, until):
    """until: when the next page began loading (or never): what the bus brings late still counts to this one."""
    times = {m["at"]: m["time"] for m in marks}
    if set(times) != {"load", "answer", "answered"}:
        checks.expect(f"{program}: the page's run", f"marks {marks}")
        return
    at_start = heard(events, times["load"], times["answer"])
    described = [e["text"] for e in events if times["load"] <= e["time"] < times["answer"] and e["type"] == "focus"]
    problems = [] if any(first_question in text for text in described) else [f"the field described as {described}"]
    problems += [f"heard from a live region too: {text!r}" for text in at_start if first_question in text]
    checks.expect(f"{program}: the first question heard once, as the field's description at its focus", problems)
    after = heard(events, times["answer"], until)
    problems = [f"heard again: {text!r}" for text in after if first_question in text]
    checks.expect(f"{program}: after the answer, only what is new heard", problems or ([] if after else ["nothing"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("pages", nargs=2, help="vantrel.html and morlet.html")
    args = parser.parse_args()
    checks = Results()
    chromium_tools, chromium_plan, _ = engine_setup("chromium")
    python = pyatspi_python()
    tools = chromium_tools + [
        (found("xvfb-run"), "apt-get install xvfb xauth"),
        (found("dbus-run-session"), "apt-get install dbus"),
        (python, "apt-get install python3-pyatspi, or set PYATSPI_PYTHON"),
    ]
    if not checks.has_tools("the pages through the accessibility bus", tools):
        return checks.finish()
    with tempfile.TemporaryDirectory() as folder:
        pages, first_questions = [], {}
        for program, page in zip(SESSIONS, args.pages):
            alone = os.path.join(folder, os.path.basename(page))
            shutil.copyfile(page, alone)
            session = next(sessions_of(program, page))
            first_questions[alone] = session["stdout"].split(":", 1)[0] + ":"
            pages.append({"page": alone, "line": session["lines"][0], "program": program})
        plan, events_path = os.path.join(folder, "plan.json"), os.path.join(folder, "events.json")
        with open(plan, "w") as out:
            json.dump({**chromium_plan, "pages": pages}, out)
        driver = [args.node, os.path.join(WEB, "tests", "screen_reader.cjs"), plan]
        command = ["xvfb-run", "--auto-servernum", "dbus-run-session", "--", python, LISTENER, events_path, *driver]
        done = subprocess.run(command, cwd=WEB, timeout=300, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(events_path):
            checks.expect("the listener", f"exit code {done.returncode}: {done.stdout[-2000:]}{done.stderr[-2000:]}")
            return checks.finish()
        with open(events_path) as heard_file:
            result = json.load(heard_file)
        marks = [json.loads(line) for line in result["said"] if line.startswith("{")]
        if result["exit_code"] != 0:
            checks.expect("the page driver", f"exit code {result['exit_code']}: {result['said']}")
        loads = [m["time"] for m in marks if m.get("at") == "load"] + [float("inf")]
        for page, until in zip(pages, loads[1:]):
            own = [m for m in marks if m.get("page") == page["page"]]
            judge(checks, page["program"], first_questions[page["page"]], own, result["events"], until)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
