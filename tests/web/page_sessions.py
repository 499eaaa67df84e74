#!/usr/bin/env python3
"""The pages in one browser engine: sessions from the end-to-end tables
typed at each page, once as typed and once with Backspace slips, a paste,
Start again, a phone's Enters, the end-of-input sign, and no console error
or policy violation (web/tests/page_sessions.cjs). The engines are the
system's own: Chromium (with playwright-core), Firefox ESR (puppeteer-core
over WebDriver BiDi) and WebKitGTK (its WebKitWebDriver with
selenium-webdriver, in a virtual display); the drivers from web/node_modules.

The expected bytes are the Windows build's: the tables' cases for a module
of the page's name.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from tests.e2e import morlet_cases, vantrel_cases
from tests.harness import Results
from tools.browser_engines import engine_setup

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WEB = os.path.join(SOURCE, "web")
SESSIONS = {
    "vantrel": (vantrel_cases, ["documentation address /64", "prefix is no number", "Ctrl+Z ends the input"]),
    "morlet": (morlet_cases, ["several passes", "rejected mask, try again", "Ctrl+Z ends the input"]),
}


def sessions_of(program, page):
    module, names = SESSIONS[program]
    # The page reads its answers as the Windows build does; its report names the page.
    cases = {case.name: case for case in module.cases(os.path.basename(page), windows=True)}
    for name in names:
        case = cases[name]
        lines = case.stdin.decode("latin-1").split("\r\n")
        if lines[-1] == "":
            lines.pop()
        stdout = case.stdout.decode("latin-1")
        for slip in (False, True):
            yield {"name": name, "lines": lines, "stdout": stdout, "exit_code": case.exit_code, "slip": slip}


# What a failure's place is checked on: a session that ends in a failure report.
PLACE_SESSIONS = {"vantrel": "prefix is no number"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--engine", choices=("chromium", "firefox", "webkit"), help="the engine the sessions run in")
    parser.add_argument("--places", action="store_true", help="instead: a failure's place in every engine")
    parser.add_argument("pages", nargs=2, help="vantrel.html and morlet.html")
    args = parser.parse_args()
    checks = Results()
    engines = ("chromium", "firefox", "webkit") if args.places else (args.engine,)
    tools, engine_plan, runner = [], {}, []
    for engine in engines:
        engine_tools, engine_settings, engine_runner = engine_setup(engine)
        tools, runner = tools + engine_tools, runner or engine_runner
        engine_plan.update(engine_settings)
    if not checks.has_tools(f"the pages in {', '.join(engines)}", tools):
        return checks.finish()
    pages = [
        {"page": os.path.abspath(page), "sessions": list(sessions_of(program, page))}
        for program, page in zip(("vantrel", "morlet"), args.pages)
    ]
    if args.places:
        pages = [
            {"page": page["page"], "session": next(s for s in page["sessions"] if s["name"] == PLACE_SESSIONS[program])}
            for program, page in zip(("vantrel", "morlet"), pages)
            if program in PLACE_SESSIONS
        ]
    script = os.path.join(WEB, "tests", "failure_places.cjs" if args.places else "page_sessions.cjs")
    command = runner + [args.node, script]
    run_plan(checks, "the page runner", command, {**engine_plan, "pages": pages}, [] if args.places else [args.engine])
    return checks.finish()


def run_plan(checks, name, command, plan, arguments=(), timeout=600):
    """Runs a browser runner (command, then the plan's file, then arguments) on the plan given, and reports
    each check its results file names; a runner that fails or writes none is a failure named name."""
    with tempfile.TemporaryDirectory() as folder:
        plan_path, results = os.path.join(folder, "plan.json"), os.path.join(folder, "results.json")
        with open(plan_path, "w") as out:
            json.dump({**plan, "results": results}, out)
        done = subprocess.run(
            command + [plan_path, *arguments], cwd=WEB, timeout=timeout, capture_output=True, text=True
        )
        if done.returncode != 0 or not os.path.exists(results):
            checks.expect(name, f"exit code {done.returncode}: {done.stdout}{done.stderr}")
            return
        with open(results) as found:
            for result in json.load(found):
                checks.expect(result["name"], result["problems"])


if __name__ == "__main__":
    sys.exit(main())
