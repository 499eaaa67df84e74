#!/usr/bin/env python3
"""A mutation run over the production sources, leg after leg.

Each mutant changes one token (a comparison, a logical or arithmetic operator,
a number, true or false) in one line of a source under common/, ipv4/ or
ipv6/. Every mutant is built and run through the tests of the first leg that
compiles its file (the package test, the format check and the documents'
script lines excepted), and what survives goes on to the next such leg:
release; sanitize (AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz
targets, which see memory errors the release tests cannot); the two Windows
legs under Wine (with the comparison of the text layers with the Windows
functions and the sessions against the Linux build); the arm64, armhf and
s390x legs under qemu-user; the web leg under node (the WebAssembly seam and
the pages' sessions in headless Chromium). Which leg compiles which file, headers included,
the legs' own builds tell (ninja's record of each object's dependencies), so
that, say, a mutant of the Windows seam goes to the Windows legs alone. A
mutant no leg fails survives.

    python3 tools/mutation.py --sample 300 --workers 5
    python3 tools/mutation.py --legs release sanitize       # without Wine or qemu
    python3 tools/mutation.py --again earlier-run.log        # only what survived then
    python3 tools/mutation.py --rest ended-run.log           # what a run ended early did not try

It works in copies of the tree under a temporary folder and never touches
this one. Not part of the test suite; docs/testing.md says how long it takes.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["common", "ipv4", "ipv6"]
LEGS = ["release", "sanitize", "windows", "windows-x86", "arm64", "armhf", "s390x", "web"]
# What each leg runs besides its tests: none of these can see a mutant.
SKIPPED_TESTS = "packages|format|document_scripts"


def compiled_sources(tree, leg):
    """The sources and headers of the tree that the leg's build compiles, relative to the tree."""
    deps = subprocess.run(
        ["ninja", "-C", os.path.join(tree, "build", leg), "-t", "deps"], capture_output=True, text=True, check=True
    ).stdout
    paths = {os.path.relpath(line.strip(), tree) for line in deps.splitlines() if line.startswith("    ")}
    return {path for path in paths if path.split(os.sep)[0] in SOURCES}


SWAPS = {
    "<": ["<="],
    "<=": ["<"],
    ">": [">="],
    ">=": [">"],
    "==": ["!="],
    "!=": ["=="],
    "&&": ["||"],
    "||": ["&&"],
    "+": ["-"],
    "-": ["+"],
    "true": ["false"],
    "false": ["true"],
}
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
            if token in ("<", ">") and re.search(
                r"(template|static_cast|reinterpret_cast|std::\w+|array)\s*$", line[: match.start()]
            ):
                continue
            if token[0].isdigit():
                value = int(token, 0)
                replacements = [str(value + 1)] + ([str(value - 1)] if value > 0 else [])
            else:
                replacements = SWAPS.get(token, [])
            for replacement in replacements:
                mutated = line[: match.start()] + replacement + line[match.end() :]
                yield number, line, mutated


def all_mutants():
    found = []
    for folder in SOURCES:
        for directory, _, names in sorted(os.walk(os.path.join(ROOT, folder))):
            for name in sorted(n for n in names if n.endswith((".cpp", ".h"))):
                relative = os.path.relpath(os.path.join(directory, name), ROOT)
                for number, original, mutated in mutants_of(os.path.join(ROOT, relative)):
                    found.append((relative, number, original, mutated))
    return found


def not_copied(folder, names):
    """The build trees and the history at the top of the tree, and Python's byte code; cmake/build/ is
    sources."""
    left_out = {"__pycache__"} | ({"build", ".git"} if os.path.samefile(folder, ROOT) else set())
    return [name for name in names if name in left_out]


def prepare(worker_root, index, legs):
    tree = os.path.join(worker_root, f"tree{index}")
    shutil.copytree(ROOT, tree, ignore=not_copied)
    for leg in legs:
        subprocess.run(["cmake", "--preset", leg], cwd=tree, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", leg], cwd=tree, check=True, stdout=subprocess.DEVNULL)
    return tree


def run_leg(tree, leg):
    """'killed', 'not compiled' or 'passed' for the tree as it stands."""
    build = subprocess.run(["cmake", "--build", "--preset", leg, "--", "-j3"], cwd=tree, capture_output=True)
    if build.returncode != 0:
        return "not compiled"
    tests = subprocess.run(
        ["ctest", "--preset", leg, "-E", SKIPPED_TESTS, "--timeout", "180"], cwd=tree, capture_output=True
    )
    return "killed" if tests.returncode != 0 else "passed"


def try_mutant(tree, mutant, compiled):
    """Each leg that compiles the file, in order, until one kills the mutant: {leg: outcome}.
    compiled maps each leg, in order, to the files it compiles."""
    relative, number, _, mutated = mutant
    path = os.path.join(tree, relative)
    with open(path, encoding="utf-8") as source:
        text = source.read()
    lines = text.split("\n")
    lines[number] = mutated
    outcomes = {}
    try:
        with open(path, "w", encoding="utf-8") as source:
            source.write("\n".join(lines))
        for leg in [leg for leg, files in compiled.items() if relative in files]:
            outcomes[leg] = run_leg(tree, leg)
            if outcomes[leg] != "passed":
                break
    finally:
        with open(path, "w", encoding="utf-8") as source:
            source.write(text)
    return outcomes


def verdict(outcomes):
    for leg, outcome in outcomes.items():
        if outcome == "killed":
            return f"killed by {leg}"
    return "not compiled" if "not compiled" in outcomes.values() else "survived"


def summary(results, legs):
    """Per leg: mutants it ran, killed, did not compile, passed; then the verdicts."""
    lines = []
    for leg in legs:
        counts = {"killed": 0, "not compiled": 0, "passed": 0}
        for _, outcomes in results:
            if leg in outcomes:
                counts[outcomes[leg]] += 1
        lines.append(
            f"{leg}: {sum(counts.values())} run, {counts['killed']} killed, "
            f"{counts['not compiled']} not compiled, {counts['passed']} passed"
        )
    verdicts = collections.Counter(verdict(outcomes) for _, outcomes in results)
    lines.append(", ".join(f"{count} {name}" for name, count in sorted(verdicts.items())))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sample", type=int, default=0, help="mutants to try, drawn at random; 0 for all")
    parser.add_argument("--seed", type=int, default=20261223)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--legs", nargs="+", choices=LEGS, default=LEGS, help="the legs to run, in this order")
    parser.add_argument("--list", action="store_true", help="only count and list the mutants that would be tried")
    parser.add_argument("--again", help="the output of an earlier run: try only the mutants that survived it")
    parser.add_argument("--files", nargs="*", default=[], help="with --again, also every mutant of these files")
    parser.add_argument("--rest", help="the output of a run ended early: try only the mutants it gave no verdict")
    args = parser.parse_args()
    legs = [leg for leg in LEGS if leg in args.legs]
    with tempfile.TemporaryDirectory() as worker_root:
        workers = 1 if args.list else args.workers
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            trees = list(pool.map(lambda i: prepare(worker_root, i, legs), range(workers)))
        compiled = {leg: compiled_sources(trees[0], leg) for leg in legs}
        try:
            return mutate(args, trees, compiled)
        finally:
            for tree in trees:
                for leg in legs:
                    wrapper = os.path.join(tree, "build", leg, "run-under-wine")
                    if os.path.exists(wrapper):
                        subprocess.run([wrapper, "--stop"], capture_output=True)


# A verdict as tried() prints it: on one line, or in full over three. By line number too, as a line's
# text may stand twice in a file: the run taken up is of the same tree.
TRIED = re.compile(
    r"^(?:killed by \S+|not compiled) (\S+:\d+): ([^\n]*)|^[A-Z ]+ (\S+:\d+)\n  was  [^\n]*\n  now  ([^\n]*)", re.M
)


def mutate(args, trees, compiled):
    mutants = [m for m in all_mutants() if any(m[0] in files for files in compiled.values())]
    if args.again:
        with open(args.again, encoding="utf-8") as log:
            survivors = set(re.findall(r"^SURVIVED (\S+):\d+\n  was  ([^\n]*)\n  now  ([^\n]*)", log.read(), re.M))
        mutants = [m for m in mutants if (m[0], m[2].strip(), m[3].strip()) in survivors or m[0] in args.files]
    if args.rest:
        with open(args.rest, encoding="utf-8") as log:
            tried = {(one or full, line or now) for one, line, full, now in TRIED.findall(log.read())}
        mutants = [m for m in mutants if (f"{m[0]}:{m[1] + 1}", m[3].strip()) not in tried]
    if args.sample:
        mutants = random.Random(args.seed).sample(mutants, min(args.sample, len(mutants)))
    if args.list:
        for relative, number, original, mutated in mutants:
            print(f"{relative}:{number + 1}: {mutated.strip()}")
        print(f"{len(mutants)} mutants")
        return 0
    first_leg = next(iter(compiled))
    printing = threading.Lock()
    done = []

    def tried(mutant, outcomes):
        """Each mutant's verdict as soon as it is known, so that a run ended early leaves its record (and
        --again or --rest can take it up)."""
        relative, number, original, mutated = mutant
        outcome = verdict(outcomes)
        with printing:
            done.append((mutant, outcomes))
            if outcome == "survived" or (outcome.startswith("killed") and outcome != f"killed by {first_leg}"):
                print(f"{outcome.upper()} {relative}:{number + 1}\n  was  {original.strip()}\n  now  {mutated.strip()}")
            else:  # one line, so that a run ended early still tells what it tried
                print(f"{outcome} {relative}:{number + 1}: {mutated.strip()}")
            if len(done) % 50 == 0:
                print(f"({len(done)} of {len(mutants)} mutants tried)")
            sys.stdout.flush()

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(trees)) as pool:
        chunks = [mutants[i :: len(trees)] for i in range(len(trees))]

        def run_chunk(index):
            for mutant in chunks[index]:
                tried(mutant, try_mutant(trees[index], mutant, compiled))

        list(pool.map(run_chunk, range(len(trees))))
    print("\n".join(summary(done, list(compiled))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
