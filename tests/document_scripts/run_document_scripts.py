#!/usr/bin/env python3
"""Runs the "In scripts" lines of the README and of both manual pages exactly
as a reader sees them (the pages as the build makes them, rendered by man, in the C and a UTF-8
locale), with the build's programs on PATH, and compares what they print with
what the document says they print.
"""
import argparse
import os
import re
import subprocess
import sys

from tests.harness import Results

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def readme_example():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    section = text[text.index("\n## In scripts\n") :]
    script, printed = re.findall(r"\n```(?:sh)?\n(.*?)```\n", section, re.S)[:2]
    return script, printed


def manual_example(build, page, locale):
    rendered = subprocess.run(
        ["man", "-l", os.path.join(build, "man", page + ".1")],
        capture_output=True,
        text=True,
        check=True,
        env=dict(os.environ, LC_ALL=locale, MANWIDTH="200"),
    ).stdout
    section = rendered[rendered.index("\nIN SCRIPTS\n") :]
    section = section[: re.search(r"\n\S", section[1:]).start() + 1]
    # The examples are the blocks indented deeper than the text around them.
    blocks = re.findall(r"((?:\n {14}\S.*)+)", section)
    script, printed = ("".join(line.strip() + "\n" for line in block.strip("\n").split("\n")) for block in blocks[:2])
    return script, printed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="build tree with ipv6/vantrel, ipv4/morlet and man/*.1")
    args = parser.parse_args()
    path = os.pathsep.join([os.path.join(args.build, "ipv6"), os.path.join(args.build, "ipv4"), os.environ["PATH"]])
    examples = [("README.md", readme_example())]
    checks = Results()
    if checks.has_tools("the manual pages rendered", [("man", "apt-get install man-db")]):
        examples += [
            (f"{page}.1 ({locale})", manual_example(args.build, page, locale))
            for page in ("vantrel", "morlet")
            for locale in ("C", "C.UTF-8")
        ]
    for where, (script, printed) in examples:
        done = subprocess.run(["sh", "-c", script], capture_output=True, text=True, env=dict(os.environ, PATH=path))
        problem = (
            f"{script!r} printed {done.stdout!r} {done.stderr!r} (exit code {done.returncode}), "
            f"the document says {printed!r}"
        )
        checks.expect(where, problem if done.stdout != printed or done.stderr or done.returncode else None)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
