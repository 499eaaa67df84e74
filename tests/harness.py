"""What the test scripts share: how a program of a build is started (through
its leg's emulator, Wine, qemu-user or node, where there is one), its
command-line arguments, the one part of a failure report allowed to vary, and
one way of reporting checks: each passes, fails with what differs, or is
skipped with why, and the closing line counts them.

The scripts are run as modules from the top of the source tree, for example
python3 -m tests.e2e.faults vantrel --program build/release/ipv6/vantrel.
"""

import os
import re
import subprocess
import tempfile

# The place of a failure report: eight hexadecimal digits that differ per build.
PLACE = re.compile(rb" at ([0-9A-F]{8})\.\n")


def masked(output):
    return PLACE.sub(b" at XXXXXXXX.\n", output)


def command_for(program, emulator=""):
    """The command that runs a program of the build, through its emulator when it has one."""
    return ([emulator] if emulator else []) + [program]


def wine_path(path):
    """A path of this system as Wine's programs take it: on drive Z:, the root of this system, with backslashes
    (with slashes it would read as options)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def add_program_arguments(parser):
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="", help="Wine's wrapper or qemu-user, for another machine's build")


def run(command, stdin, to_file=False, from_file=False, timeout=60, cwd=None):
    """(stdout, stderr, exit code) of one run; standard input and output pipes, or regular files when asked."""
    with tempfile.TemporaryFile() as source, tempfile.TemporaryFile() as out:
        if from_file:
            source.write(stdin)
            source.seek(0)
        done = subprocess.run(
            command,
            input=None if from_file else stdin,
            stdin=source if from_file else None,
            stdout=out if to_file else subprocess.PIPE,
            stderr=subprocess.PIPE,
            timeout=timeout,
            cwd=cwd,
        )
        out.seek(0)
        return (out.read() if to_file else done.stdout), done.stderr, done.returncode


class Results:
    """The checks of one script run: expect() each, then finish() prints the failures and skips and the closing
    line "N passed, N failed[, N skipped]" and gives the exit code."""

    def __init__(self):
        self.passed, self.failures, self.skipped = 0, [], []

    def expect(self, name, problem):
        """A check named name: passed when problem is empty or None; else a text, or a list of texts, of what
        differs."""
        if not problem:
            self.passed += 1
        else:
            self.failures.append((name, [problem] if isinstance(problem, str) else list(problem)))

    def skip(self, name, reason):
        self.skipped.append((name, reason))

    def finish(self):
        for name, reason in self.skipped:
            print(f"SKIP {name}: {reason}")
        for name, problems in self.failures:
            print(f"FAIL {name}\n  " + "\n  ".join("\n  ".join(p.splitlines()) for p in problems))
        line = f"{self.passed} passed, {len(self.failures)} failed"
        print(line + (f", {len(self.skipped)} skipped" if self.skipped else ""))
        return 1 if self.failures else 0
