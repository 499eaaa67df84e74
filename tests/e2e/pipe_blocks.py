#!/usr/bin/env python3
"""Output to a pipe arrives in whole 128-byte blocks, and the rest only at the end.

A question is therefore invisible to the other side while the program waits for
its answer. Runs vantrel with both pipes held open and looks at what has
arrived each time strace shows it waiting for input: whatever it was going to
write before that wait has been written by then.
"""
import argparse
import os
import subprocess
import sys

from tests.e2e.tracing import NotMet, Trace, blocked_reading
from tests.harness import Results, add_program_arguments, command_for

BLOCK = 128
ANSWERS = b"2001:db8::1\r\n64\r\n"
CLOSING_ANSWER = b"\r\n"
# A guard against a hang, never a time the test asks for.
TIMEOUT = 120


def arrived(fd):
    """Everything that has arrived, without waiting for more."""
    os.set_blocking(fd, False)
    data = b""
    try:
        while chunk := os.read(fd, 65536):
            data += chunk
    except BlockingIOError:
        pass
    os.set_blocking(fd, True)
    return data


def session_in_blocks(command, without_fault=False):
    """The output that has arrived at each wait for input, then the rest; and the exit code. Without the fault,
    the answers are there before the program starts, so that it never waits for them."""
    with Trace("read") as trace:
        child = subprocess.Popen(
            trace.prefix + command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=Trace.environment
        )
        if without_fault:
            child.stdin.write(ANSWERS + CLOSING_ANSWER)
            child.stdin.flush()
        out = child.stdout.fileno()
        # The answers come in one read: the next one waits for the closing line.
        trace.wait_for(blocked_reading(child.stdin.fileno()), child, "the wait for the first answer")
        early = arrived(out)
        child.stdin.write(ANSWERS)
        child.stdin.flush()
        trace.wait_for(blocked_reading(child.stdin.fileno(), after=1), child, "the wait for the closing line")
        waiting = arrived(out)
        child.stdin.write(CLOSING_ANSWER)
        child.stdin.close()
        rest = child.stdout.read()
        return early, waiting, rest, child.wait(timeout=TIMEOUT)


def main():
    parser = argparse.ArgumentParser()
    add_program_arguments(parser)
    parser.add_argument("--wait", type=float, default=Trace.deadline, help="seconds it waits for each wait")
    parser.add_argument("--without-fault", action="store_true", help="the answers given first: it must fail")
    args = parser.parse_args()
    Trace.deadline = args.wait
    command = command_for(args.program, args.emulator)
    checks = Results()
    name = "output in whole blocks, the same bytes as through ordinary pipes"
    if not checks.has_tools(name, [("strace", "apt-get install strace")]):
        return checks.finish()
    reference = subprocess.run(command, input=ANSWERS + CLOSING_ANSWER, capture_output=True, timeout=TIMEOUT).stdout
    before_closing = len(reference) - len(b"\r\n")  # the last line end is of the closing line
    full_blocks = before_closing // BLOCK * BLOCK
    try:
        early, waiting, rest, code = session_in_blocks(command, args.without_fault)
    except NotMet as error:
        checks.expect(name, str(error))
        return checks.finish()
    problems = []
    if early:
        problems.append(f"{len(early)} bytes arrived before any answer")
    if len(waiting) != full_blocks:
        problems.append(f"{len(waiting)} bytes while waiting for the closing line, want {full_blocks}")
    if early + waiting + rest != reference:
        problems.append("the bytes differ from a run through ordinary pipes")
    if code != 0:
        problems.append(f"exit code {code}")
    checks.expect(name, problems)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
