#!/usr/bin/env python3
"""Fault runs: the programs under closed, full, broken and odd standard
streams, and under each fault a user's system can cause, caused for real:
strace's injections, resource limits, a slowly read terminal, a namespace
without /proc, odd and long Windows paths, the answer-line limit.

Each run must end with the expected exit code and output, write nothing to
standard error and never die of a signal; input cut off at any byte must end
the dialogue normally. A run that a build cannot take is skipped, with why.
"""
import argparse
import array
import concurrent.futures
import fcntl
import json
import os
import pty
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import time
import traceback
import tty

from tests.e2e.tracing import NotMet, Trace, blocked_reading, reading, refused_reading
from tests.harness import Results, add_program_arguments, command_for, masked

# The one timeout of every run's steps: a guard against a hang, never a time the test asks for.
TIMEOUT = 120
# A run's own deadline, past which it is ended and fails while the other runs go on.
RUN_DEADLINE = 4 * TIMEOUT
# The answer-line limit reads a gigabyte 128 bytes at a time: under node on two
# busy cores one run took over two minutes. A guard against a hang, not a time
# the test asks for.
LINE_LIMIT_TIMEOUT = 900
SESSIONS = {
    "vantrel": b"fe80::1%4\r\n64 bits\r\nbye\r\n",
    "morlet": b"192.168.1.77\r\n255.255.255.255\r\nn\r\nyes\r\n10.0.0.1\r\n24\r\nno\r\n",
}
# Sessions in two parts; morlet's second part writes more than a pipe holds.
NONBLOCKING_PARTS = {
    "vantrel": (b"fe80::1%4\r\n", b"64\r\n\r\n"),
    "morlet": (b"192.168.1.77\r\n24\r\ny\r\n" * 50, b"10.0.0.1\r\n20\r\nyes\r\n" * 700 + b"1.2.3.4\r\n8\r\nno\r\n"),
}
FIRST_QUESTION = {"vantrel": b"Enter IPv6 Address:", "morlet": b"Enter IP Address:"}
# What a session's output keeps when its first 128-byte block is lost: the rest of the text that filled it.
AFTER_A_LOST_BLOCK = {"vantrel": b"", "morlet": b".0.0.0"}
# What a full output is filled with before the program starts, a write at a time.
FILLER = b"#" * 100
# What the reading side of a raw terminal holds before it stops taking more (Linux's line buffer, less one).
TERMINAL_LINE_BUFFER = 4095
ENDING = {"vantrel": b"Press enter to exit...\r\n", "morlet": b"Try again(Yes/No)?"}


REFUSED_WRITE = rb"write\(1<[^\n]* = -1 EAGAIN"
# The program waits for room in its output: in a poll that has not returned, or (under node, which pauses
# without one) just refused.
WAITING_FOR_ROOM = rb"(p?poll\(\[\{fd=1<[^>]*>, events=POLLOUT\}\], 1, [^\n]*|write\(1<[^\n]* = -1 EAGAIN[^\n]*\n)\Z"
WRITE = rb'write\(1<[^>]*>, "(?:[^"\\]|\\.)*"(?:\.\.\.)?, (\d+)\) = (\d+)\n'


# How a program waits for a stream once it is refused: natively in a poll of that stream; under node,
# whose event loop the WebAssembly build's waits go through, in a wait of the loop's own with a timeout (its
# timer), or in the pause of its main thread.
WAITS = {"native": "poll,ppoll", "node": "poll,ppoll,epoll_wait,epoll_pwait,futex"}
NODE_WAIT = rb"(?:epoll_p?wait\(\d+<[^>]*>, \[[^\]]*\], \d+, (?:[1-9]\d*|-1),|futex\([^,]*, FUTEX_WAIT)"
# A native wait has no timeout and ends with the stream ready: a poll that returns at once, or after a
# timeout, is a turn of a spin.
NATIVE_WAIT_ENDS = rb"\}\], 1, (?:-\d+|NULL)[,)][^\n]* = [1-9]"
WAIT_FOR_INPUT = {
    "native": lambda pipe: rb"p?poll\(\[\{fd=\d+<pipe:\["
    + str(os.fstat(pipe).st_ino).encode()
    + rb"\]>, events=POLLIN"
    + NATIVE_WAIT_ENDS,
    "node": lambda pipe: NODE_WAIT,
}
WAIT_FOR_ROOM = {"native": rb"p?poll\(\[\{fd=1<[^>]*>, events=POLLOUT" + NATIVE_WAIT_ENDS, "node": NODE_WAIT}
WRITE_ATTEMPT = rb"write\(1<"
# Under node the first refusal is tried again at once: the seam's first pause, 1 ms, is over by the time
# node's loop looks at its timer. Every later one waits, for longer each time.
AT_ONCE = {"native": 0, "node": 1}


def unwaited(trace, refusal, attempt, wait, at_once=0):
    """How many of the trace's refused calls are tried again, in their process, with no wait between, past the
    first at_once of them: each one a turn of a program that spins."""
    spins = 0
    for text in trace.texts().values():
        lines = text.split(b"\n")
        unwaited_here = 0
        for at, line in enumerate(lines):
            if not re.match(refusal, line):
                continue
            again = next((n for n in range(at + 1, len(lines)) if re.match(attempt, lines[n])), len(lines))
            unwaited_here += not any(re.match(wait, between) for between in lines[at + 1 : again])
        spins += max(0, unwaited_here - at_once)
    return spins


def short_writes(trace):
    """How many writes to standard output took some bytes but not all."""
    return sum(
        1 for text in trace.texts().values() for asked, taken in re.findall(WRITE, text) if 0 < int(taken) < int(asked)
    )


def loaded(pid, program):
    """The process runs the program (its exec done)."""
    try:
        return os.path.samefile(f"/proc/{pid}/exe", program)
    except OSError:
        return False


def read_to_the_end(master):
    """What a terminal's master reads until the last slave is closed."""
    output = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the program has ended and closed the terminal
            return output
        if not chunk:
            return output
        output += chunk


def report_of(module, message, kind=b"EInOutError"):
    return b"Exception " + kind + b" in module " + module.encode() + b" at XXXXXXXX.\n" + message + b"\r\n"


class Runner(Results):
    def __init__(self, command, kind, module, host="native", without_fault=False):
        super().__init__()
        self.command, self.kind, self.module, self.host = command, kind, module, host
        # The runs that meet a fault through what they set up arrange it away: the proof that they see it.
        self.without_fault = without_fault

    def expect_run(self, name, code, stderr, got_code, output=None, want_output=None, want_ending=None):
        problems = []
        if got_code != code:
            problems.append(f"exit code {got_code}, want {code}")
        if stderr:
            problems.append(f"stderr: {stderr[:200]!r}")
        if want_output is not None and masked(output) != want_output:
            problems.append(f"output:\n  got  {output[-300:]!r}\n  want {want_output[-300:]!r}")
        if want_ending is not None and not output.endswith(want_ending):
            problems.append(f"output ends {output[-120:]!r}, want {want_ending!r}")
        self.expect(name, problems)

    def shell(self, redirection, stdin=b""):
        script = 'exec "$@" ' + redirection
        done = subprocess.run(
            ["sh", "-c", script, "sh", *self.command], input=stdin, capture_output=True, timeout=TIMEOUT
        )
        return done.stdout, done.stderr, done.returncode

    def stdout_closed(self):
        _, stderr, code = self.shell(">&-", SESSIONS[self.kind])
        self.expect_run("standard output closed", 1, stderr, code)

    def stdin_closed(self):
        out, stderr, code = self.shell("<&-")
        self.expect_run(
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
        self.expect_run("standard input read in blocks of 128 bytes", 0, done.stderr, done.returncode)
        if offset != 128:
            self.expect("offset of standard input after the run", f"{offset}, want 128")

    def stdout_full(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(
                self.command, input=SESSIONS[self.kind], stdout=full, stderr=subprocess.PIPE, timeout=TIMEOUT
            )
        self.expect_run("standard output to /dev/full", 1, done.stderr, done.returncode)

    def reader_gone(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        done = subprocess.run(
            self.command, input=SESSIONS[self.kind], stdout=write_end, stderr=subprocess.PIPE, timeout=TIMEOUT
        )
        os.close(write_end)
        # A death by SIGPIPE would show as a negative code.
        self.expect_run("reader of the output gone", 1, done.stderr, done.returncode)

    def failure_report_run(self, name, command, environment=None, opens_input=False):
        """A run that fails at its first read, standard input being a directory, and so writes a report. With
        opens_input, the command is given the directory as its last argument to make its input itself."""
        directory = tempfile.gettempdir()
        if opens_input:
            done = subprocess.run(command + [directory], capture_output=True, timeout=TIMEOUT, env=environment)
        else:
            source = os.open(directory, os.O_RDONLY)
            done = subprocess.run(command, stdin=source, capture_output=True, timeout=TIMEOUT, env=environment)
            os.close(source)
        want = FIRST_QUESTION[self.kind] + report_of(self.module, b"I/O error 1.")
        self.expect_run(name, 1, done.stderr, done.returncode, done.stdout, want)

    def stdin_directory(self):
        self.failure_report_run("standard input a directory", self.command)

    def huge_answer(self):
        size = 64 << 20
        done = subprocess.run(self.command, input=b"7" * size, capture_output=True, timeout=TIMEOUT)
        self.expect_run(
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
                self.expect(name, f"output {done.stdout[-120:]!r} vs {same.stdout[-120:]!r}")
                continue
            self.expect_run(name, 0, done.stderr, done.returncode)

    def nonblocking(self):
        """Standard input and output inherited non-blocking: the program must wait for them, not spin. Its input
        runs out and is refused; morlet's output, which nobody reads at first, fills the pipe and is refused."""
        first, rest = NONBLOCKING_PARTS[self.kind]
        want = subprocess.run(self.command, input=first + rest, capture_output=True, timeout=TIMEOUT).stdout
        in_read, in_write = os.pipe()
        out_read, out_write = os.pipe()
        os.set_blocking(in_read, self.without_fault)
        os.set_blocking(out_write, self.without_fault)
        with Trace("read,write," + WAITS[self.host]) as trace:
            child = subprocess.Popen(
                trace.prefix + self.command,
                stdin=in_read,
                stdout=out_write,
                stderr=subprocess.PIPE,
                env=Trace.environment,
            )
            refused_input = refused_reading(in_read)
            input_wait, input_read = WAIT_FOR_INPUT[self.host](in_read), reading(in_read)
            os.close(in_read)
            os.close(out_write)
            os.write(in_write, first)
            trace.wait_for(refused_input, child, "a read refused for want of input")
            os.write(in_write, rest)
            os.close(in_write)
            if self.kind == "morlet":
                trace.wait_for(REFUSED_WRITE, child, "a write refused for want of room")
            with os.fdopen(out_read, "rb") as out:
                output = out.read()
            stderr = child.stderr.read()
            child.wait(timeout=TIMEOUT)
            at_once = AT_ONCE[self.host]
            spins = unwaited(trace, refused_input, input_read, input_wait, at_once)
            spins += unwaited(trace, REFUSED_WRITE, WRITE_ATTEMPT, WAIT_FOR_ROOM[self.host], at_once)
        name = "standard input and output non-blocking"
        if spins:
            self.expect(name, [f"{spins} refused reads or writes tried again with no wait between: the program spins"])
            return
        self.expect_run(name, 0, stderr, child.returncode, output, want)

    def interrupt(self):
        """Ctrl+C while the program waits for its first answer."""
        given, answers = os.pipe()
        first_answer = blocked_reading(given)
        if self.without_fault:  # its answers there before it starts: it never waits
            os.write(answers, SESSIONS[self.kind])
            os.close(answers)
        try:
            with Trace("read") as trace:
                child = subprocess.Popen(
                    trace.prefix + self.command,
                    stdin=given,
                    stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE,
                    env=Trace.environment,
                )
                os.close(given)
                waiting = trace.wait_for(first_answer, child, "the wait for the first answer")
                os.kill(waiting, signal.SIGINT)
                out, err = child.communicate(timeout=TIMEOUT)
        finally:
            if not self.without_fault:
                os.close(answers)
        self.expect_run("Ctrl+C ends at once without a report", -signal.SIGINT, err, child.returncode, out, b"")

    def normal_output(self, data):
        return subprocess.run(self.command, input=data, capture_output=True, timeout=TIMEOUT).stdout

    def zero_byte_write(self):
        """The system takes nothing of a write: a failure, not a write to try for ever. Once, then the rest of the
        output and the report go out; or every time, when nothing goes out and the run still ends."""
        # The block is lost; what its last text had left goes out before the report.
        want_once = AFTER_A_LOST_BLOCK[self.kind] + report_of(self.module, b"I/O error 29.")
        for name, injection, want in [
            ("a write that takes no byte", "retval=0:when=1", want_once),
            ("no write that takes a byte", "retval=0", b""),
        ]:
            with Trace("write", injection) as trace:
                done = subprocess.run(
                    trace.prefix + self.command,
                    input=SESSIONS[self.kind],
                    capture_output=True,
                    timeout=TIMEOUT,
                    env=Trace.environment,
                )
                met = trace.count(rb"write\(1<[^\n]* = 0 \(INJECTED\)")
            if not met:
                self.expect(name, "no write to standard output was made to take no byte")
                continue
            self.expect_run(name, 1, done.stderr, done.returncode, done.stdout, want)

    @staticmethod
    def fill(output):
        """FILLER written to the non-blocking output until it takes no more; how many bytes it took."""
        taken = 0
        while True:
            try:
                put = os.write(output, FILLER)
            except BlockingIOError:
                return taken
            taken += put
            if put < len(FILLER):
                return taken

    def filled_before_the_program(self, output, full):
        """Fills the output before the program starts, so that its first write meets no room, until full() says
        that nothing will make room but a read; how many bytes it took."""
        taken = self.fill(output)
        deadline = time.monotonic() + Trace.deadline
        while not full():
            if time.monotonic() > deadline:
                raise NotMet("the output never became full")
            time.sleep(0.001)
            taken += self.fill(output)
        # What moved on between the last fill and full() is room again: filled too, now that nothing moves.
        return taken + self.fill(output)

    def read_slowly(self, trace, child, read):
        """Reads the program's output a little at a time, and only while the program waits for room, so that
        its writes meet a full output again and again; then the rest once it has ended."""
        output = b""
        while child.poll() is None:
            try:
                trace.wait_for(WAITING_FOR_ROOM, child, "the program waiting for room", tail=4096)
            except NotMet:
                break  # it has ended, or was killed for never waiting, which its exit code then tells
            output += read(100)
        child.wait(timeout=TIMEOUT)
        while chunk := read(65536):
            output += chunk
        return output

    @staticmethod
    def read_eagerly(child, read):
        """All the program writes, read as soon as it is there."""
        output = b""
        while chunk := read(65536):
            output += chunk
        child.wait(timeout=TIMEOUT)
        return output

    def writes_to_a_slow_reader(self, name, output, read, close, met, full=lambda: True):
        """The session's output to a full, non-blocking output read slowly: the same bytes as ever, after the
        filler, and the fault met as met(trace) tells (a problem, or None)."""
        data = NONBLOCKING_PARTS[self.kind][0] + NONBLOCKING_PARTS[self.kind][1]
        taken = 0 if self.without_fault else self.filled_before_the_program(output, full)
        with Trace("write,poll,ppoll") as trace:
            child = subprocess.Popen(
                trace.prefix + self.command,
                stdin=subprocess.PIPE,
                stdout=output,
                stderr=subprocess.PIPE,
                env=Trace.environment,
            )
            close()
            child.stdin.write(data)
            child.stdin.close()
            got = self.read_eagerly(child, read) if self.without_fault else self.read_slowly(trace, child, read)
            problem = met(trace)
        if problem:
            self.expect(name, problem)
            return
        if got[:taken] != b"#" * taken:
            self.expect(name, "the filler came back changed")
            return
        self.expect_run(name, 0, child.stderr.read(), child.returncode, got[taken:], self.normal_output(data))

    def full_terminal(self):
        """A raw, non-blocking terminal that is full when the program starts and is read slowly refuses its
        writes until there is room. (A terminal takes a write whole unless it is at the edge of its buffer:
        short writes are the socket's run.)"""
        master, slave = pty.openpty()
        tty.setraw(slave)
        os.set_blocking(slave, self.without_fault)

        def read(most):
            try:
                return os.read(master, most)
            except OSError:  # the program has ended and closed the terminal
                return b""

        def met(trace):
            return None if trace.count(REFUSED_WRITE) else "no write was refused"

        def full():
            # The terminal moves what is written into the reader's line buffer in the background, and so makes
            # room again, until that buffer holds its most (4,095 bytes, for a raw terminal): full then.
            waiting = array.array("i", [0])
            fcntl.ioctl(master, termios.FIONREAD, waiting)
            return waiting[0] >= TERMINAL_LINE_BUFFER

        self.writes_to_a_slow_reader("a full terminal read slowly", slave, read, lambda: os.close(slave), met, full)
        os.close(master)

    def short_writes_to_a_socket(self):
        """A non-blocking TCP socket on the loopback with small buffers and segments, full when the program
        starts and read slowly: it takes only part of some 128-byte writes."""
        with socket.socket() as server, socket.socket() as client:
            server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 2048)
            client.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 2048)
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 100)
            try:
                server.bind(("127.0.0.1", 0))
                server.listen(1)
                client.connect(server.getsockname())
            except OSError as error:  # a build in a network namespace of its own, its loopback down
                self.skip("short writes to a socket", f"no loopback network here ({error.strerror})")
                return
            reader, _ = server.accept()
            client.setblocking(self.without_fault)

            def met(trace):
                return None if short_writes(trace) else "no write came back short"

            with reader:
                self.writes_to_a_slow_reader(
                    "short writes to a socket", client.fileno(), reader.recv, client.close, met
                )

    def file_size_limit(self):
        """A file size limit one byte under the output: the last write comes back short, the next fails."""
        data = SESSIONS[self.kind]
        want = self.normal_output(data)

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(want) - 1, len(want) - 1))

        with tempfile.TemporaryFile() as out:
            done = subprocess.run(
                self.command, input=data, stdout=out, stderr=subprocess.PIPE, preexec_fn=limit, timeout=TIMEOUT
            )
            out.seek(0)
            output = out.read()
        self.expect_run("file size limit a byte under the output", 1, done.stderr, done.returncode, output, want[:-1])

    def waiting_for_input(self, prefix, waiting, preexec_fn=None, environment=None):
        """Standard input an empty non-blocking pipe whose answers come once waiting(child) returns: the program
        is waiting for them; (output, stderr, exit code)."""
        in_read, in_write = os.pipe()
        os.set_blocking(in_read, False)
        child = subprocess.Popen(
            prefix + self.command,
            stdin=in_read,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            preexec_fn=preexec_fn,
            env=environment,
        )
        os.close(in_read)
        waiting(child)
        try:
            os.write(in_write, SESSIONS[self.kind])
        except BrokenPipeError:  # it has already ended
            pass
        os.close(in_write)
        output, stderr = child.communicate(timeout=TIMEOUT)
        return output, stderr, child.returncode

    def interrupted_wait(self):
        """The wait for input is interrupted once: it is waited for again."""
        with Trace("poll,ppoll", "error=EINTR:when=1") as trace:
            interrupted = rb"= -1 EINTR \(Interrupted system call\) \(INJECTED\)"
            output, stderr, code = self.waiting_for_input(
                trace.prefix,
                lambda child: trace.wait_for(interrupted, child, "a wait for input interrupted"),
                environment=Trace.environment,
            )
        self.expect_run(
            "an interrupted wait for input", 0, stderr, code, output, self.normal_output(SESSIONS[self.kind])
        )

    def failing_wait(self):
        """With no descriptor allowed, the wait for input fails (EINVAL): the read fails with it."""
        name = "a failing wait for input"

        def no_descriptors():
            resource.setrlimit(resource.RLIMIT_NOFILE, (0, 0))

        # Its wait fails at once, and it ends without any input.
        output, stderr, code = self.waiting_for_input(
            [], lambda child: child.wait(timeout=TIMEOUT), preexec_fn=no_descriptors
        )
        self.expect_run(
            name, 1, stderr, code, output, FIRST_QUESTION[self.kind] + report_of(self.module, b"I/O error 87.")
        )

    def without_proc(self):
        """No /proc (a tmpfs over it, in a namespace of its own): the report names the program all the same."""
        mount = 'mount -t tmpfs none /proc && exec "$@"'
        prefix = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", mount, "sh"]
        if not self.has_tools(
            "no /proc", [("unshare", "apt-get install util-linux"), ("mount", "apt-get install mount")]
        ):
            return
        if subprocess.run(prefix + ["true"], capture_output=True).returncode != 0:
            self.skip("no /proc", "this system allows no user and mount namespace")
            return
        self.failure_report_run("no /proc", prefix + self.command)
        # Started by its bare name from its own folder, the path the kernel hands on has no '/' at all. Python
        # cannot start with a directory as its input, so it opens that itself before it starts the program.
        folder, name = os.path.split(os.path.abspath(self.command[-1]))
        emulator = [shutil.which(self.command[0]), *self.command[1:-1]] if len(self.command) > 1 else []
        start = "import os, sys; os.chdir(sys.argv[1]); os.dup2(os.open(sys.argv[-1], os.O_RDONLY), 0); "
        start += "os.execv(sys.argv[2], sys.argv[2:-1])"
        launcher = [sys.executable, "-c", start, folder]
        bare = prefix + launcher + emulator + [name]
        self.failure_report_run("no /proc, started by its bare name", bare, opens_input=True)

    def module_named_from(self, name, folder, file_name, environment=None):
        """The Windows program copied to folder/file_name reports its own file name in a failure."""
        os.makedirs(folder, exist_ok=True)
        copy = os.path.join(folder, file_name)
        shutil.copy(self.command[-1], copy)
        self.failure_report_run(name, self.command[:-1] + [copy], environment)

    def slash_like_name(self):
        """A FULLWIDTH SOLIDUS in the file name comes back from the ANSI module path as a real /."""
        with tempfile.TemporaryDirectory() as folder:
            environment = dict(os.environ, LC_ALL="C.UTF-8")
            self.module_named_from(
                "a slash-like character in the file name", folder, "x\uff0f" + self.module, environment
            )

    def long_folder_path(self):
        """From a folder path longer than MAX_PATH the report still names the program."""
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, *(letter * 100 for letter in "efg"))
            self.module_named_from(f"a folder path of {len(folder)} characters", folder, self.module)

    def held_at_its_first_question(self, program, while_held):
        """The program started with standard input a directory and a terminal that takes no output, so that it
        waits in the write of its first question; while_held(pid) runs then, and the terminal is let go: the
        report the failing read then writes (output, stderr, exit code), and what while_held gave."""
        master, slave = pty.openpty()
        tty.setraw(slave)
        termios.tcflow(slave, termios.TCOOFF)
        source = os.open(tempfile.gettempdir(), os.O_RDONLY)
        child = subprocess.Popen([program], stdin=source, stdout=slave, stderr=subprocess.PIPE)
        os.close(source)
        try:
            deadline = time.monotonic() + TIMEOUT
            while not loaded(child.pid, program):
                if time.monotonic() > deadline or child.poll() is not None:
                    raise NotMet("the program never started")
                time.sleep(0.001)
            held = while_held(child.pid)
            termios.tcflow(slave, termios.TCOON)
            os.close(slave)
            output = read_to_the_end(master)
            child.wait(timeout=TIMEOUT)
        finally:
            child.kill()
            os.close(master)
        return output, child.stderr.read(), child.returncode, held

    def program_file_replaced(self):
        """The program's file replaced while it runs, as a package upgrade does, which the kernel marks on its
        link: the report names the program as it was loaded. A file truly named with that mark keeps it; and
        where nothing is replaced, the link has no mark (the proof that a replacement was seen)."""

        def marked(pid, replace):
            if replace:
                os.replace(shutil.copy2(program, program + ".new"), program)
            return os.readlink(f"/proc/{pid}/exe").endswith(" (deleted)")

        with tempfile.TemporaryDirectory() as folder:
            for name, file_name, replace, want_marked in [
                ("the program's file replaced as it runs", self.module, True, True),
                ("a program file named as if removed", self.module + " (deleted)", False, True),
                ("the program's file left as it is", self.module, False, False),
            ]:
                program = shutil.copy2(self.command[-1], os.path.join(folder, file_name))
                output, stderr, code, held = self.held_at_its_first_question(program, lambda pid: marked(pid, replace))
                if held != want_marked:
                    self.expect(name, f"the running program's link is {'not ' if want_marked else ''}marked removed")
                    continue
                want = FIRST_QUESTION[self.kind] + report_of(file_name, b"I/O error 1.")
                self.expect_run(name, 1, stderr, code, output, want)

    def line_limit(self):
        """Answers of 2^29 bytes and of 2^30 - 1, the longest line with its zero in a gigabyte, are taken; one of
        exactly 2^30 is refused as exhausted memory. Side by side, since each takes seconds."""

        def run_with_answer_of(size):
            with tempfile.TemporaryFile() as source:
                source.truncate(size)  # sparse: NUL bytes that take no disk
                return subprocess.run(self.command, stdin=source, capture_output=True, timeout=LINE_LIMIT_TIMEOUT)

        sizes = {"2^29": 1 << 29, "2^30 - 1": (1 << 30) - 1, "2^30": 1 << 30}
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(sizes)) as pool:
            results = dict(zip(sizes, pool.map(run_with_answer_of, sizes.values())))
        for taken in ("2^29", "2^30 - 1"):
            run = results[taken]
            self.expect_run(
                f"an answer of {taken} bytes", 0, run.stderr, run.returncode, run.stdout, want_ending=ENDING[self.kind]
            )
        refused = results["2^30"]
        want = FIRST_QUESTION[self.kind] + report_of(self.module, b"Out of memory.", b"EOutOfMemory")
        self.expect_run("an answer of 2^30 bytes", 1, refused.stderr, refused.returncode, refused.stdout, want)


# Each fault run with the builds it cannot run on and why: under Wine, node or
# qemu-user, a dynamically linked build, a build with sanitizers, a 32-bit
# Windows build, one of the two programs; None for the runs of every build.
WINE_STREAMS = "under Wine the program's streams are Wine's, not the system calls it makes"
NODE_REOPENS = "node reopens a closed standard stream on /dev/null"
FAULTS = [
    ("reads_in_blocks", None),
    ("stdout_closed", {"node": NODE_REOPENS}),
    ("stdout_full", None),
    ("reader_gone", None),
    ("stdin_directory", None),
    ("huge_answer", None),
    ("every_cut", None),
    ("stdin_closed", {"wine": "under Wine a closed input reads as another error", "node": NODE_REOPENS}),
    ("interrupt", {"wine": "under Wine a signal reaches Wine, not the program"}),
    ("nonblocking", {"wine": WINE_STREAMS}),
    ("zero_byte_write", {"wine": WINE_STREAMS, "node": "node aborts on a write that takes no byte"}),
    ("full_terminal", {"wine": "under Wine the program writes to Wine's console, which writes the terminal"}),
    (
        "short_writes_to_a_socket",
        {
            "wine": WINE_STREAMS,
            "vantrel": "vantrel writes 537 bytes in all, which the socket takes whole once it has room again",
        },
    ),
    ("file_size_limit", {"wine": "Wine's own server inherits the limit and dies of it"}),
    ("interrupted_wait", {"wine": WINE_STREAMS, "node": "node waits for input on timers of its own, never in a poll"}),
    (
        "failing_wait",
        {
            "wine": "Wine needs descriptors of its own to start",
            "qemu": "qemu-user needs descriptors of its own to start",
            "node": "node needs descriptors of its own to start",
            "dynamic": "the dynamic loader needs a descriptor to start the program",
        },
    ),
    ("without_proc", {"wine": "Wine needs /proc", "sanitized": "AddressSanitizer needs /proc"}),
    (
        "program_file_replaced",
        {
            "wine": "Wine's module paths are its own",
            "qemu": "qemu-user answers the program's /proc/self/exe itself",
            "node": "node runs a module it has read, not a program file",
        },
    ),
    ("slash_like_name", {"linux": "a Windows module path"}),
    ("long_folder_path", {"linux": "a Windows module path"}),
]
# The runs that strace causes or watches.
TRACED = {
    "nonblocking",
    "interrupt",
    "zero_byte_write",
    "full_terminal",
    "short_writes_to_a_socket",
    "interrupted_wait",
}
# Long runs of their own, to run beside the others.
LINE_LIMIT_FAULTS = [("line_limit", {"windows-x86": "a 32-bit Windows process has no room for a gigabyte"})]


def run_alone(args, name, deadline):
    """One run in a process of its own, so that whatever it does (a hang, an exception, a program left behind) is
    its own failure: (passed, failures, skipped) as it reported them."""
    command = [sys.executable, "-m", "tests.e2e.faults", args.kind, "--program", args.program]
    command += [f"--emulator={args.emulator}", "--build-kind", args.build_kind, "--word-bits", str(args.word_bits)]
    command += ["--wait", str(args.wait), "--runs", name] + (["--without-fault"] if args.without_fault else [])
    command += [
        flag
        for flag, given in (("--wine", args.wine), ("--node", args.node), ("--line-limit", args.line_limit))
        if given
    ]
    with tempfile.TemporaryDirectory() as folder:
        results = os.path.join(folder, "results.json")
        child = subprocess.Popen(
            command + ["--results", results], stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True
        )
        try:
            out, err = child.communicate(timeout=deadline)
        except subprocess.TimeoutExpired:
            out, err = end_session(child)
            return 0, [(name, [f"no end within {deadline} s", out.decode(errors="replace")[-1000:]])], []
        finally:
            end_session(child)
        if not os.path.exists(results):
            said = (out + err).decode(errors="replace")[-2000:]
            return 0, [(name, [f"the run ended with exit code {child.returncode} and no results", said])], []
        with open(results) as given:
            passed, failures, skipped = json.load(given)
    return passed, failures, skipped


def end_session(child):
    """Kills the run and every process it started; what it had said."""
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    return child.communicate()


def run_here(runner, name, results):
    """The one run asked for, in this process; its results written for the script that started it."""
    try:
        getattr(runner, name)()
    except NotMet as error:
        runner.expect(name.replace("_", " "), str(error))
    except Exception:  # any other error of the run is its failure, named
        runner.expect(name.replace("_", " "), traceback.format_exc(limit=-4))
    with open(results, "w") as out:
        json.dump([runner.passed, runner.failures, runner.skipped], out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["vantrel", "morlet"])
    add_program_arguments(parser)
    parser.add_argument("--wine", action="store_true", help="the emulator is Wine")
    parser.add_argument("--node", action="store_true", help="the emulator is node, the build WebAssembly")
    parser.add_argument("--build-kind", choices=["static", "c-library", "dynamic", "sanitized"], default="static")
    parser.add_argument("--word-bits", type=int, default=64, help="the build's pointer size")
    parser.add_argument("--line-limit", action="store_true", help="the runs at the answer-line limit instead")
    parser.add_argument("--runs", nargs="+", help="only these runs (the names in FAULTS)")
    parser.add_argument("--wait", type=float, default=Trace.deadline, help="seconds a run waits for its fault")
    parser.add_argument("--results", help="run the one run named here and write its results to this file")
    parser.add_argument("--without-fault", action="store_true", help="each run set up so that its fault cannot happen")
    args = parser.parse_args()
    Trace.deadline = args.wait
    command = command_for(args.program, args.emulator)
    host = "node" if args.node else "native"
    runner = Runner(command, args.kind, os.path.basename(args.program), host, args.without_fault)
    if args.results:
        run_here(runner, args.runs[0], args.results)
        return 0
    runs_under = "wine" if args.wine else "node" if args.node else "qemu" if args.emulator else "native"
    traits = {runs_under, "linux" if not args.wine else "windows", args.kind}
    traits |= {"dynamic"} if args.build_kind != "static" else set()
    traits |= {args.build_kind}
    if args.wine and args.word_bits == 32:
        traits.add("windows-x86")
    deadline = LINE_LIMIT_TIMEOUT + TIMEOUT if args.line_limit else RUN_DEADLINE
    for name, cannot in LINE_LIMIT_FAULTS if args.line_limit else FAULTS:
        if args.runs and name not in args.runs:
            continue
        reasons = [reason for trait, reason in (cannot or {}).items() if trait in traits]
        if reasons:
            runner.skip(name, reasons[0])
        elif name not in TRACED or runner.has_tools(name, [("strace", "apt-get install strace")]):
            passed, failures, skipped = run_alone(args, name, deadline)
            runner.passed += passed
            runner.failures += [(what, problems) for what, problems in failures]
            runner.skipped += [(what, why) for what, why in skipped]
    return runner.finish()


if __name__ == "__main__":
    sys.exit(main())
