#!/usr/bin/env python3
"""The pages in headless Chromium: sessions from the end-to-end tables typed
at each page, once as typed and once with Backspace slips, a paste, Start
again, and no request but file: and data: (web/tests/page_sessions.cjs,
with playwright-core from web/node_modules and Debian's chromium).

The expected bytes are the Windows build's: the tables' cases for a module
of the page's name.
"""
import argparse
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("--chromium", default=os.environ.get("CHROMIUM") or "chromium")
    parser.add_argument("pages", nargs=2, help="vantrel.html and morlet.html")
    args = parser.parse_args()
    checks = Results()
    tools = [
        (args.chromium, "set CHROMIUM, or apt-get install chromium"),
        (os.path.join(WEB, "node_modules", "playwright-core", "package.json"), "(cd web && npm ci)"),
    ]
    if not checks.has_tools("the pages in headless Chromium", tools):
        return checks.finish()
    chromium = args.chromium if os.sep in args.chromium else shutil.which(args.chromium)
    pages = [
        {"page": os.path.abspath(page), "sessions": list(sessions_of(program, page))}
        for program, page in zip(("vantrel", "morlet"), args.pages)
    ]
    with tempfile.TemporaryDirectory() as folder:
        plan, results = os.path.join(folder, "plan.json"), os.path.join(folder, "results.json")
        with open(plan, "w") as out:
            json.dump({"chromium": chromium, "pages": pages, "results": results}, out)
        script = os.path.join(WEB, "tests", "page_sessions.cjs")
        done = subprocess.run([args.node, script, plan], cwd=WEB, timeout=600, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(results):
            checks.expect("the page runner", f"exit code {done.returncode}: {done.stdout}{done.stderr}")
            return checks.finish()
        with open(results) as found:
            for result in json.load(found):
                checks.expect(result["name"], result["problems"])
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
