#!/usr/bin/env python3
"""The fault runs fail when their fault never happens, for each program, and
say that they never met it: with an strace on PATH that drops every
injection it is asked for, the interrupted wait and the write that takes no
byte; set up so that their fault cannot happen (--without-fault: the streams
blocking, the output empty, the answers there before the program starts),
the blocked read Ctrl+C waits for, the refused read and write, the full
terminal and the socket's short writes; and the pipe-block test's blocked
reads, its answers given first. Each waits for its fault a few seconds only,
as nothing is to come.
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

# How long a run waits for a fault that is not to come.
SHORT_WAIT = "5"
# Each run, and what its failure must say: when strace drops its injections; when set up without its fault.
WITHOUT_INJECTIONS = {
    "interrupted_wait": "FAIL interrupted wait\n  never seen: a wait for input interrupted",
    "zero_byte_write": "FAIL a write that takes no byte\n  no write to standard output was made to take no byte",
}
WITHOUT_FAULTS = {
    "interrupt": "FAIL interrupt\n  never seen: the wait for the first answer",
    "nonblocking": "FAIL nonblocking\n  never seen: a read refused for want of input",
    "full_terminal": "FAIL a full terminal read slowly\n  no write was refused",
    "short_writes_to_a_socket": "FAIL short writes to a socket\n  no write came back short",
}
# The pipe-block test, vantrel's alone, whose waits are blocked reads.
PIPE_BLOCKS = (
    "FAIL output in whole blocks, the same bytes as through ordinary pipes\n  never seen: the wait for the first answer"
)
# The runs a program does not have: vantrel's output is too short for a short write.
NOT_RUN = {"vantrel": {"short_writes_to_a_socket"}, "morlet": set()}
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


def faults(kind, program, runs, *options, environment=None):
    command = [sys.executable, "-m", "tests.e2e.faults", kind, "--program", program, "--wait", SHORT_WAIT]
    command += [*options, "--runs", *runs]
    return subprocess.run(command, capture_output=True, text=True, timeout=300, env=environment)


def pipe_blocks_without_waits(program):
    command = [sys.executable, "-m", "tests.e2e.pipe_blocks", "--program", program, "--wait", SHORT_WAIT]
    return subprocess.run(command + ["--without-fault"], capture_output=True, text=True, timeout=300)


def problems_of(run, wants):
    """What keeps the run from failing each of its runs, saying why; a run that could not be made here (the
    socket's, with no loopback) says so instead."""
    problems = [f"exit code {run.returncode}, want 1"] if run.returncode != 1 else []
    for want in wants:
        heading = want.splitlines()[0]
        if want not in run.stdout and "SKIP " + heading[len("FAIL ") :] + ":" not in run.stdout:
            problems.append(f"no {heading!r} saying why")
    return problems + ([run.stdout] if problems else [])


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
        dropping = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for kind, program in (program.split("=", 1) for program in args.programs):
                wanted = {run: want for run, want in WITHOUT_FAULTS.items() if run not in NOT_RUN[kind]}
                jobs[f"{kind}: every run without its injection fails"] = (
                    pool.submit(faults, kind, program, WITHOUT_INJECTIONS, environment=dropping),
                    WITHOUT_INJECTIONS.values(),
                )
                jobs[f"{kind}: every run without its fault fails"] = (
                    pool.submit(faults, kind, program, wanted, "--without-fault"),
                    wanted.values(),
                )
                if kind == "vantrel":
                    jobs["the pipe blocks without a wait for input fail"] = (
                        pool.submit(pipe_blocks_without_waits, program),
                        [PIPE_BLOCKS],
                    )
            for name, (job, wants) in jobs.items():
                checks.expect(name, problems_of(job.result(), wants))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
