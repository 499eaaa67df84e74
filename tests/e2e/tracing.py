"""Waiting for what a program does, as strace shows it: a fault run or a
block test goes on once the program has got where the run means to meet it
(waiting for input, refused, interrupted), and fails when it never gets
there, instead of sleeping for a guessed while.
"""
import os
import re
import tempfile
import time


class NotMet(Exception):
    """What a fault run waits for never came: the run has not met its fault."""


class Trace:
    """The system calls of a run as strace -ff writes them: a file per process or thread, each call written as it
    starts, so that one that blocks shows unfinished at the end of its file, and every descriptor with what it
    is (-y: a pipe's inode, a terminal's path). With an injection, the traced calls fail as it says."""

    # LeakSanitizer cannot run under a tracer: the traced program's environment, with its leak check off.
    environment = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    # How long a run waits for what it means to meet; a script that shows runs failing to meet it sets less.
    deadline = 120.0

    def __init__(self, calls, injection=None):
        self.folder = tempfile.TemporaryDirectory()
        output = os.path.join(self.folder.name, "trace")
        self.prefix = ["strace", "-ff", "-qq", "-y", "-o", output, "-e", f"trace={calls}"]
        if injection:
            self.prefix += ["-e", f"inject={calls}:{injection}"]

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.folder.cleanup()

    def texts(self, tail=None):
        """Each traced process's or thread's calls, by its id; only the last tail bytes of each, when given."""
        texts = {}
        for name in os.listdir(self.folder.name):
            with open(os.path.join(self.folder.name, name), "rb") as calls:
                if tail:
                    calls.seek(max(0, os.fstat(calls.fileno()).st_size - tail))
                texts[int(name.rsplit(".", 1)[1])] = calls.read()
        return texts

    def count(self, pattern):
        return sum(len(re.findall(pattern, text)) for text in self.texts().values())

    def find(self, pattern, tail=None):
        """The id of a process or thread whose calls (their last tail bytes) match the pattern, or None."""
        return next((pid for pid, text in self.texts(tail).items() if re.search(pattern, text)), None)

    def wait_for(self, pattern, child, what, tail=None):
        """Until some trace (its last tail bytes) matches the pattern, the program having got that far: its
        process's id. A program that ends first, or a deadline that passes, is NotMet; the program is killed."""
        timeout = Trace.deadline
        deadline = time.monotonic() + timeout
        while True:
            pid = self.find(pattern, tail)
            if pid is not None:
                return pid
            if child.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.01)
        why = "the program ended first" if child.poll() is not None else f"not within {timeout:.0f} s"
        child.kill()
        child.wait()
        raise NotMet(f"never seen: {what} ({why})")


def reading(pipe):
    """The start of a read of the pipe, known by its inode: the same pipe under any descriptor (Wine reads it
    under one of its own)."""
    return rb"read\(\d+<pipe:\[" + str(os.fstat(pipe).st_ino).encode() + rb"\]>, "


def blocked_reading(pipe, after=0):
    """A read of the pipe that has started and not returned, after that many earlier reads of it: the program
    waits for input."""
    return rb"(?s)(?:" + reading(pipe) + rb".*?){" + str(after).encode() + rb"}" + reading(pipe) + rb"\Z"


def refused_reading(pipe):
    return reading(pipe) + rb"[^\n]* = -1 EAGAIN"
