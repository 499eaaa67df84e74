"""What the test scripts share: how a program of a build is started (through
its leg's emulator, Wine, qemu-user or node, where there is one), its
command-line arguments, the one part of a failure report allowed to vary, and
one way of reporting checks: each passes, fails with what differs, or is
skipped with why, and the closing line counts them.

A tool that a check needs and that is missing skips the check, naming what to
install, and the script then ends with CTest's skip code; where every tool is
required (REQUIRE_TEST_TOOLS=1, which run-tests sets, as it installs what each
of its legs needs) the check fails instead.

The scripts are run as modules from the top of the source tree, for example
python3 -m tests.e2e.faults vantrel --program build/release/ipv6/vantrel.
"""

import os
import re
import shutil
import subprocess
import tempfile

# CTest's code for a test that could not run; every script test has it as its SKIP_RETURN_CODE.
SKIPPED = 77


def tools_required():
    return os.environ.get("REQUIRE_TEST_TOOLS") == "1"


def missing_tools(tools):
    """Of (tool, how to install it) pairs, those whose tool is neither a command on PATH nor an existing path."""
    return [(tool, how) for tool, how in tools if not (os.path.exists(tool) if os.sep in tool else shutil.which(tool))]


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
    line "N passed, N failed[, N skipped]" and gives the exit code: 1 for a failure, else SKIPPED when a tool
    was missing, else 0."""

    def __init__(self):
        self.passed, self.failures, self.skipped = 0, [], []
        self.lacks_tools = False

    def expect(self, name, problem):
        """A check named name: passed when problem is empty or None; else a text, or a list of texts, of what
        differs."""
        if not problem:
            self.passed += 1
        else:
            self.failures.append((name, [problem] if isinstance(problem, str) else list(problem)))

    def skip(self, name, reason):
        self.skipped.append((name, reason))

    def has_tools(self, name, tools):
        """True when every (tool, how to install it) pair's tool is at hand. Else the check named name is
        skipped, naming what is missing and how to install it, or fails where every tool is required."""
        missing = missing_tools(tools)
        if not missing:
            return True
        what = ", ".join(tool for tool, _ in missing) + " not found (" + "; ".join(dict.fromkeys(h for _, h in missing))
        what += ")"
        if tools_required():
            self.expect(name, what)
        else:
            self.skip(name, what)
            self.lacks_tools = True
        return False

    def finish(self):
        for name, reason in self.skipped:
            print(f"SKIP {name}: {reason}")
        for name, problems in self.failures:
            print(f"FAIL {name}\n  " + "\n  ".join("\n  ".join(p.splitlines()) for p in problems))
        line = f"{self.passed} passed, {len(self.failures)} failed"
        print(line + (f", {len(self.skipped)} skipped" if self.skipped else ""))
        if self.failures:
            return 1
        return SKIPPED if self.lacks_tools else 0
