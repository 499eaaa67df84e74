#!/usr/bin/env python3
"""Fault runs: the programs under closed, full, broken and odd standard streams.

Each run must end with the expected exit code and output, write nothing to
standard error and never die of a signal; input cut off at any byte must end
the dialogue normally.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from tests.harness import add_program_arguments, command_for, masked

TIMEOUT = 120
SESSIONS = {
    "vantrel": b"fe80::1%4\r\n64 bits\r\nbye\r\n",
    "morlet": b"192.168.1.77\r\n255.255.255.255\r\nn\r\nyes\r\n10.0.0.1\r\n24\r\nno\r\n",
}
# Sessions in two parts; morlet's second part writes more than a pipe holds.
NONBLOCKING_PARTS = {
    "vantrel": (b"fe80::1%4\r\n", b"64\r\n\r\n"),
    "morlet": (b"192.168.1.77\r\n24\r\ny\r\n" * 50, b"10.0.0.1\r\n20\r\nyes\r\n" * 700 + b"1.2.3.4\r\n8\r\nno\r\n"),
}
# A program that waits for a non-blocking stream is refused a handful of times; one that spins, thousands.
MOST_REFUSALS = 50
FIRST_QUESTION = {"vantrel": b"Enter IPv6 Address:", "morlet": b"Enter IP Address:"}
ENDING = {"vantrel": b"Press enter to exit...\r\n", "morlet": b"Try again(Yes/No)?"}


def report_of(module, message):
    return b"Exception EInOutError in module " + module.encode() + b" at XXXXXXXX.\n" + message + b"\r\n"


class Runner:
    def __init__(self, command, kind, module):
        self.command, self.kind, self.module = command, kind, module
        self.passed, self.failures = 0, []

    def expect(self, name, code, stderr, got_code, output=None, want_output=None, want_ending=None):
        problems = []
        if got_code != code:
            problems.append(f"exit code {got_code}, want {code}")
        if stderr:
            problems.append(f"stderr: {stderr[:200]!r}")
        if want_output is not None and masked(output) != want_output:
            problems.append(f"output:\n  got  {output[-300:]!r}\n  want {want_output[-300:]!r}")
        if want_ending is not None and not output.endswith(want_ending):
            problems.append(f"output ends {output[-120:]!r}, want {want_ending!r}")
        if problems:
            self.failures.append((name, problems))
        else:
            self.passed += 1

    def shell(self, redirection, stdin=b""):
        script = 'exec "$@" ' + redirection
        done = subprocess.run(
            ["sh", "-c", script, "sh", *self.command], input=stdin, capture_output=True, timeout=TIMEOUT
        )
        return done.stdout, done.stderr, done.returncode

    def stdout_closed(self):
        _, stderr, code = self.shell(">&-", SESSIONS[self.kind])
        self.expect("standard output closed", 1, stderr, code)

    def stdin_closed(self):
        out, stderr, code = self.shell("<&-")
        self.expect(
            "standard input closed",
            1,
            stderr,
            code,
            out,
            FIRST_QUESTION[self.kind] + report_of(self.module, b"I/O error 6."),
        )

    def reads_in_blocks(self):
        """Standard input is read 128 bytes at a time: a file shared with the caller is left just past the block."""
        with tempfile.TemporaryFile() as source:
            # The whole session lies in the first block; what follows is never needed.
            source.write(SESSIONS[self.kind].ljust(128, b" ") + b"x" * 300)
            source.seek(0)
            done = subprocess.run(self.command, stdin=source, capture_output=True, timeout=TIMEOUT)
            offset = source.tell()
        self.expect("standard input read in blocks of 128 bytes", 0, done.stderr, done.returncode)
        if offset != 128:
            self.failures.append(("offset of standard input after the run", [f"{offset}, want 128"]))

    def stdout_full(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(
                self.command, input=SESSIONS[self.kind], stdout=full, stderr=subprocess.PIPE, timeout=TIMEOUT
            )
        self.expect("standard output to /dev/full", 1, done.stderr, done.returncode)

    def reader_gone(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        done = subprocess.run(
            self.command, input=SESSIONS[self.kind], stdout=write_end, stderr=subprocess.PIPE, timeout=TIMEOUT
        )
        os.close(write_end)
        # A death by SIGPIPE would show as a negative code.
        self.expect("reader of the output gone", 1, done.stderr, done.returncode)

    def stdin_directory(self):
        directory = os.open(tempfile.gettempdir(), os.O_RDONLY)
        done = subprocess.run(self.command, stdin=directory, capture_output=True, timeout=TIMEOUT)
        os.close(directory)
        self.expect(
            "standard input a directory",
            1,
            done.stderr,
            done.returncode,
            done.stdout,
            FIRST_QUESTION[self.kind] + report_of(self.module, b"I/O error 1."),
        )

    def huge_answer(self, size):
        done = subprocess.run(self.command, input=b"7" * size, capture_output=True, timeout=TIMEOUT)
        self.expect(
            f"answer of {size >> 20} MiB without CR",
            0,
            done.stderr,
            done.returncode,
            done.stdout,
            want_ending=ENDING[self.kind],
        )

    def every_cut(self):
        session = SESSIONS[self.kind]
        for cut in range(len(session) + 1):
            done = subprocess.run(self.command, input=session[:cut], capture_output=True, timeout=TIMEOUT)
            # Ctrl+Z ends the input just as its real end does.
            same = subprocess.run(
                self.command, input=session[:cut] + b"\x1ayes\r\n", capture_output=True, timeout=TIMEOUT
            )
            name = f"input cut after {cut} bytes"
            if not done.stdout.endswith(ENDING[self.kind]) or done.stdout != same.stdout:
                self.failures.append((name, [f"output {done.stdout[-120:]!r} vs {same.stdout[-120:]!r}"]))
                continue
            self.expect(name, 0, done.stderr, done.returncode)

    def nonblocking(self):
        """Standard input and output inherited non-blocking: the program must wait for them, not spin."""
        first, rest = NONBLOCKING_PARTS[self.kind]
        want = subprocess.run(self.command, input=first + rest, capture_output=True, timeout=TIMEOUT).stdout
        in_read, in_write = os.pipe()
        out_read, out_write = os.pipe()
        os.set_blocking(in_read, False)
        os.set_blocking(out_write, False)
        with tempfile.NamedTemporaryFile() as trace:
            tracer = ["strace", "-qq", "-e", "trace=read,write", "-o", trace.name] if shutil.which("strace") else []
            # LeakSanitizer cannot run under a tracer; the other fault runs check for leaks.
            environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
            child = subprocess.Popen(
                tracer + self.command, stdin=in_read, stdout=out_write, stderr=subprocess.PIPE, env=environment
            )
            os.close(in_read)
            os.close(out_write)
            os.write(in_write, first)
            time.sleep(0.3)  # the program runs out of input and must wait for more
            os.write(in_write, rest)
            os.close(in_write)
            time.sleep(0.3)  # nobody reads: morlet's output fills the pipe and it must wait
            with os.fdopen(out_read, "rb") as out:
                output = out.read()
            stderr = child.stderr.read()
            child.wait(timeout=TIMEOUT)
            refusals = trace.read().count(b"EAGAIN") if tracer else 0
        name = "standard input and output non-blocking"
        if refusals > MOST_REFUSALS:
            self.failures.append((name, [f"{refusals} reads or writes refused: the program spins instead of waiting"]))
            return
        self.expect(name, 0, stderr, child.returncode, output, want)

    def interrupt(self):
        child = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(0.3)  # let it reach the first read; the outcome is the same if it has not
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=TIMEOUT)
        self.expect("Ctrl+C ends at once without a report", -signal.SIGINT, err, child.returncode, out, b"")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["vantrel", "morlet"])
    add_program_arguments(parser)
    parser.add_argument("--wine", action="store_true", help="the emulator is Wine")
    args = parser.parse_args()
    command = command_for(args.program, args.emulator)
    runner = Runner(command, args.kind, os.path.basename(args.program))
    # Every 128-byte read is a round trip to Wine's server, so a huge answer stays smaller there.
    huge = (4 if args.wine else 64) << 20
    faults = [
        runner.reads_in_blocks,
        runner.stdout_closed,
        runner.stdout_full,
        runner.reader_gone,
        runner.stdin_directory,
        lambda: runner.huge_answer(huge),
        runner.every_cut,
    ]
    if not args.wine:
        # Under Wine a closed input reads as another error, and a signal reaches Wine, not the program.
        faults += [runner.stdin_closed, runner.interrupt, runner.nonblocking]
    for fault in faults:
        fault()
    for name, problems in runner.failures:
        print(f"FAIL {name}\n  " + "\n  ".join(problems))
    print(f"{runner.passed} passed, {len(runner.failures)} failed")
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
