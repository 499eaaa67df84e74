#!/usr/bin/env python3
"""Runs a program through pipes on a table of cases and compares every byte.

Each case gives the bytes of standard input, the bytes expected on standard
output and the exit code; standard error must stay empty. The eight hex digits
of a failure report's place are the only bytes allowed to vary.
"""
import argparse
import concurrent.futures
import importlib
import os
import sys

from tests.harness import PLACE, Results, add_program_arguments, command_for, masked, run


def place_problem(program, output):
    """A failure report's place is an offset into the program's code, so it lies within the file."""
    place = PLACE.search(output)
    if place and int(place.group(1), 16) >= os.path.getsize(program):
        return f"place {place.group(1).decode()} is past the end of {program}"
    return None


def check(command, case, cwd=None):
    """Returns a description of what differs, or None."""
    stdout, stderr, code = run(command, case.stdin, case.to_file, case.from_file, cwd=cwd)
    problems = [problem for problem in [place_problem(command[-1], stdout)] if problem]
    if masked(stdout) != masked(case.stdout):
        problems.append(f"stdout:\n  got  {stdout!r}\n  want {case.stdout!r}")
    if code != case.exit_code:
        problems.append(f"exit code {code}, want {case.exit_code}")
    if stderr:
        problems.append(f"stderr not empty: {stderr!r}")
    return "\n".join(problems) or None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cases", help="module holding cases(module_name), such as tests.e2e.vantrel_cases")
    add_program_arguments(parser)
    args = parser.parse_args()
    cases = importlib.import_module(args.cases).cases(os.path.basename(args.program))
    command = command_for(args.program, args.emulator)
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda case: (case, check(command, case)), cases))
    checks = Results()
    for case, problem in results:
        checks.expect(case.name, problem)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
