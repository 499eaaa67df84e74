#!/usr/bin/env python3
"""The fault runs fail when their fault never happens: with an strace on PATH
that drops every injection it is asked for, the interrupted wait and the
write that takes no byte must fail, for each program, and say that they were
never met.
"""
import argparse
import concurrent.futures
import os
import shutil
import stat
import subprocess
import sys
import tempfile

from tests.harness import Results

# Each run, and what its failure must say.
RUNS = {
    "interrupted_wait": "FAIL interrupted wait\n  never seen: a wait for input interrupted",
    "zero_byte_write": "FAIL a write that takes no byte\n  no write to standard output was made to take no byte",
}
# An strace that passes everything on to the real one but its injections.
DROPPING_STRACE = """#!{python}
import os, sys
arguments, given = [], sys.argv[1:]
while given:
    if given[0] == "-e" and given[1:2] and given[1].startswith("inject="):
        given = given[2:]
        continue
    arguments.append(given.pop(0))
os.execv({real!r}, [{real!r}] + arguments)
"""


def faults_without_injections(folder, kind, program):
    command = [sys.executable, "-m", "tests.e2e.faults", kind, "--program", program, "--runs", *RUNS]
    path = folder + os.pathsep + os.environ["PATH"]
    return subprocess.run(command, capture_output=True, text=True, timeout=300, env=dict(os.environ, PATH=path))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+", help="KIND=PROGRAM, for vantrel and morlet")
    args = parser.parse_args()
    checks = Results()
    if not checks.has_tools("an strace that drops its injections", [("strace", "apt-get install strace")]):
        return checks.finish()
    with tempfile.TemporaryDirectory() as folder:
        fake = os.path.join(folder, "strace")
        with open(fake, "w") as script:
            script.write(DROPPING_STRACE.format(python=sys.executable, real=shutil.which("strace")))
        os.chmod(fake, stat.S_IRWXU)
        programs = [program.split("=", 1) for program in args.programs]
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(programs)) as pool:
            done = pool.map(lambda kind_program: faults_without_injections(folder, *kind_program), programs)
            for (kind, _), run in zip(programs, done):
                problems = [f"exit code {run.returncode}, want 1"] if run.returncode != 1 else []
                problems += [
                    f"no {want.splitlines()[0]!r} saying why" for want in RUNS.values() if want not in run.stdout
                ]
                checks.expect(
                    f"{kind}: every run without its injection fails", problems + ([run.stdout] if problems else [])
                )
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
