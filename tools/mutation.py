#!/usr/bin/env python3
"""A small mutation run over the production sources, on the Linux leg.

Each mutant changes one token (a comparison, a logical or arithmetic operator,
a number, true or false) in one line of common/, ipv4/ or ipv6/ (the Windows
seam excepted: the Linux leg does not build it). Every mutant is built and run
through the release preset's tests, the package test and the format check
excepted; a mutant the tests do not fail survives. Survivors are then put
through the differential sessions against the Windows build, if one is given,
so that a survivor that changes what a program prints shows itself.

    python3 tools/mutation.py --sample 300 --workers 5 [--windows build/windows]
    python3 tools/mutation.py --again earlier-run.log   # only what survived then

It works in copies of the tree under a temporary folder and never touches
this one. Not part of the test suite: a run takes many minutes.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["common", "ipv4", "ipv6"]
SKIP_FILES = {"console_platform_win32.cpp"}
SWAPS = {"<": ["<="], "<=": ["<"], ">": [">="], ">=": [">"], "==": ["!="], "!=": ["=="], "&&": ["||"],
         "||": ["&&"], "+": ["-"], "-": ["+"], "true": ["false"], "false": ["true"]}
TOKEN = re.compile(r"<<=?|>>=?|->|\+\+|--|<=|>=|==|!=|&&|\|\||[<>+\-]|\btrue\b|\bfalse\b|\b(?:0x[0-9A-Fa-f]+|\d+)\b")
STRINGS = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')


def code_part(line):
    """The line with string literals blanked and any comment cut off."""
    blanked = STRINGS.sub(lambda m: " " * len(m.group()), line)
    cut = blanked.find("//")
    return blanked if cut < 0 else blanked[:cut]


def mutants_of(path):
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    for number, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith(("#", "static_assert")) or not stripped:
            continue
        for match in TOKEN.finditer(code_part(line)):
            token = match.group()
            if token in ("<<", ">>", "<<=", ">>=", "->", "++", "--"):
                continue
            if token in ("<", ">") and re.search(r"(template|static_cast|reinterpret_cast|std::\w+|array)\s*$",
                                                 line[:match.start()]):
                continue
            if token[0].isdigit():
                value = int(token, 0)
                replacements = [str(value + 1)] + ([str(value - 1)] if value > 0 else [])
            else:
                replacements = SWAPS.get(token, [])
            for replacement in replacements:
                mutated = line[:match.start()] + replacement + line[match.end():]
                yield number, line, mutated


def all_mutants():
    found = []
    for folder in SOURCES:
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            if name in SKIP_FILES or not name.endswith((".cpp", ".h")):
                continue
            relative = os.path.join(folder, name)
            for number, original, mutated in mutants_of(os.path.join(ROOT, relative)):
                found.append((relative, number, original, mutated))
    return found


def prepare(worker_root, index):
    tree = os.path.join(worker_root, f"tree{index}")
    shutil.copytree(ROOT, tree, ignore=shutil.ignore_patterns("build", ".git"))
    subprocess.run(["cmake", "--preset", "release"], cwd=tree, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release"], cwd=tree, check=True, stdout=subprocess.DEVNULL)
    return tree


def try_mutant(tree, mutant, windows):
    relative, number, _, mutated = mutant
    path = os.path.join(tree, relative)
    with open(path, encoding="utf-8") as source:
        text = source.read()
    lines = text.split("\n")
    lines[number] = mutated
    try:
        with open(path, "w", encoding="utf-8") as source:
            source.write("\n".join(lines))
        build = subprocess.run(["cmake", "--build", "--preset", "release", "--", "-j3"], cwd=tree,
                               capture_output=True)
        if build.returncode != 0:
            return "stillborn"
        tests = subprocess.run(["ctest", "--preset", "release", "-E", "packages|clang_format", "--timeout", "120"],
                               cwd=tree, capture_output=True)
        if tests.returncode != 0:
            return "killed"
        if windows:
            sessions = subprocess.run(
                [sys.executable, os.path.join(tree, "tests", "differential", "sessions.py"), "--count", "300",
                 "--native", os.path.join(tree, "build", "release"), "--windows", windows, "--emulator",
                 os.path.join(ROOT, "cmake", "run-under-wine.sh")],
                capture_output=True, env=dict(os.environ, WINEPREFIX=os.path.join(windows, "wineprefix")))
            if sessions.returncode != 0:
                return "survived, output differs from Windows"
        return "survived"
    finally:
        with open(path, "w", encoding="utf-8") as source:
            source.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sample", type=int, default=0, help="mutants to try, drawn at random; 0 for all")
    parser.add_argument("--seed", type=int, default=20261223)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--windows", default="", help="a Windows build to compare survivors with")
    parser.add_argument("--list", action="store_true", help="only count and list the mutants")
    parser.add_argument("--again", help="the output of an earlier run: try only the mutants that survived it")
    parser.add_argument("--files", nargs="*", default=[], help="with --again, also every mutant of these files")
    args = parser.parse_args()
    mutants = all_mutants()
    if args.list:
        for relative, number, original, mutated in mutants:
            print(f"{relative}:{number + 1}: {mutated.strip()}")
        print(f"{len(mutants)} mutants")
        return 0
    if args.again:
        with open(args.again, encoding="utf-8") as log:
            survivors = set(re.findall(r"^SURVIVED[^\n]* (\S+):\d+\n  was  ([^\n]*)\n  now  ([^\n]*)", log.read(), re.M))
        mutants = [m for m in mutants if (m[0], m[2].strip(), m[3].strip()) in survivors or m[0] in args.files]
    if args.sample:
        mutants = random.Random(args.seed).sample(mutants, min(args.sample, len(mutants)))
    windows = os.path.abspath(args.windows) if args.windows else ""
    with tempfile.TemporaryDirectory() as worker_root:
        trees = [prepare(worker_root, i) for i in range(args.workers)]
        chunks = [mutants[i::args.workers] for i in range(args.workers)]

        def run_chunk(index):
            return [(m, try_mutant(trees[index], m, windows)) for m in chunks[index]]

        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            results = [r for chunk in pool.map(run_chunk, range(args.workers)) for r in chunk]
    counts = {}
    for (relative, number, original, mutated), outcome in results:
        counts[outcome] = counts.get(outcome, 0) + 1
        if outcome.startswith("survived"):
            print(f"{outcome.upper()} {relative}:{number + 1}\n  was  {original.strip()}\n  now  {mutated.strip()}")
    print(", ".join(f"{count} {outcome}" for outcome, count in sorted(counts.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
