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

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WEB = os.path.join(SOURCE, "web")
SESSIONS = {
    "vantrel": (vantrel_cases, ["documentation address /64", "prefix is no number", "Ctrl+Z ends the input"]),
    "morlet": (morlet_cases, ["several passes", "rejected mask, try again", "Ctrl+Z ends the input"]),
}


def sessions_of(program, page):
    module, names = SESSIONS[program]
    cases = {case.name: case for case in module.cases(os.path.basename(page))}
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
    parser.add_argument("--chromium", default=os.environ.get("CHROMIUM") or shutil.which("chromium"))
    parser.add_argument("pages", nargs=2, help="vantrel.html and morlet.html")
    args = parser.parse_args()
    if not args.chromium:
        print("chromium not found (set CHROMIUM, or apt-get install chromium)")
        return 1
    if not os.path.isdir(os.path.join(WEB, "node_modules", "playwright-core")):
        print("playwright-core not installed: (cd web && npm ci)")
        return 1
    pages = [
        {"page": os.path.abspath(page), "sessions": list(sessions_of(program, page))}
        for program, page in zip(("vantrel", "morlet"), args.pages)
    ]
    with tempfile.NamedTemporaryFile("w", suffix=".json") as plan:
        json.dump({"chromium": args.chromium, "pages": pages}, plan)
        plan.flush()
        script = os.path.join(WEB, "tests", "page_sessions.cjs")
        return subprocess.run([args.node, script, plan.name], cwd=WEB, timeout=600).returncode


if __name__ == "__main__":
    sys.exit(main())
