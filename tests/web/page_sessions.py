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
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

from tests.e2e import morlet_cases, vantrel_cases
from tests.harness import Results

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


def node_module(name):
    return (os.path.join(WEB, "node_modules", name, "package.json"), "(cd web && npm ci)")


def found(command):
    return command if os.sep in command else shutil.which(command) or command


def mini_browser():
    """WebKitGTK's own browser, which its driver starts: a library's program, not on PATH."""
    setting = os.environ.get("MINIBROWSER")
    if setting:
        return setting
    candidates = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    return candidates[-1] if candidates else "MiniBrowser"


# Per engine: what it needs (a program or a file, and how to get it), what the plan is told, and how the runner starts.
def engine_setup(engine):
    if engine == "chromium":
        chromium = found(os.environ.get("CHROMIUM") or "chromium")
        tools = [(chromium, "set CHROMIUM, or apt-get install chromium"), node_module("playwright-core")]
        return tools, {"chromium": chromium}, []
    if engine == "firefox":
        firefox = found(os.environ.get("FIREFOX") or "firefox-esr")
        tools = [(firefox, "set FIREFOX, or apt-get install firefox-esr"), node_module("puppeteer-core")]
        return tools, {"firefox": firefox}, []
    driver, browser, display = found("WebKitWebDriver"), mini_browser(), found("xvfb-run")
    tools = [
        (driver, "apt-get install webkit2gtk-driver"),
        (browser, "set MINIBROWSER, or apt-get install libwebkit2gtk-4.1-0"),
        (display, "apt-get install xvfb xauth"),
        node_module("selenium-webdriver"),
    ]
    # WebKitGTK has no headless mode: its window opens in a virtual display.
    return tools, {"webkitDriver": driver, "miniBrowser": browser}, [display, "--auto-servernum"]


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
