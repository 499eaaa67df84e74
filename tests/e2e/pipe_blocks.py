#!/usr/bin/env python3
"""Output to a pipe arrives in whole 128-byte blocks, and the rest only at the end.

A question is therefore invisible to the other side while the program waits for
its answer. Runs vantrel with both pipes held open and watches what arrives.
"""
import argparse
import os
import select
import subprocess
import sys

from tests.harness import Results, add_program_arguments, command_for

BLOCK = 128


def read_available(fd, wait_seconds):
    """Everything that arrives until nothing has come for wait_seconds."""
    data = b""
    while select.select([fd], [], [], wait_seconds)[0]:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        data += chunk
    return data


def read_at_least(fd, count, wait_seconds):
    data = b""
    while len(data) < count and select.select([fd], [], [], wait_seconds)[0]:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        data += chunk
    return data


def main():
    parser = argparse.ArgumentParser()
    add_program_arguments(parser)
    args = parser.parse_args()
    command = command_for(args.program, args.emulator)
    reference = subprocess.run(command, input=b"2001:db8::1\r\n64\r\n\r\n", capture_output=True, timeout=60).stdout
    before_closing = len(reference) - len(b"\r\n")  # the last line end is of the closing line
    full_blocks = before_closing // BLOCK * BLOCK

    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    out = child.stdout.fileno()
    problems = []
    early = read_available(out, 1.0)
    if early:
        problems.append(f"{len(early)} bytes arrived before any answer")
    child.stdin.write(b"2001:db8::1\r\n64\r\n")
    child.stdin.flush()
    waiting = read_at_least(out, full_blocks, 30.0)
    waiting += read_available(out, 0.5)
    if len(waiting) != full_blocks:
        problems.append(f"{len(waiting)} bytes while waiting for the closing line, want {full_blocks}")
    child.stdin.write(b"\r\n")
    child.stdin.close()
    rest = read_available(out, 30.0)
    code = child.wait(timeout=30)
    if early + waiting + rest != reference:
        problems.append("the bytes differ from a run through ordinary pipes")
    if code != 0:
        problems.append(f"exit code {code}")
    checks = Results()
    checks.expect("output in whole blocks, the same bytes as through ordinary pipes", problems)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
