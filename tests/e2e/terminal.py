#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal as a user would, answer after prompt.

Each prompt must be on the screen before its answer is typed; Enter ends an
answer as on the Windows console; the end of the input at a question (Ctrl+D
on a Linux terminal, Ctrl+Z and Enter in a Windows console) ends the dialogue;
Ctrl+C ends the program at once, without a report.

With --wine the program is a Windows build under Wine, which gives it a
console of its own on the terminal: its output is a character device there,
so every prompt must show at once, as in a Windows console window.
"""
import argparse
import fcntl
import os
import pty
import re
import select
import signal
import subprocess
import sys
import termios
import time

from tests.e2e import morlet_cases, vantrel_cases
from tests.harness import Results, add_program_arguments, command_for

# The one timeout of every wait: a guard against a hang, never a time the test asks for.
WAIT_SECONDS = 120


class LinuxTerminal:
    end_keys = b"\x04"  # Ctrl+D
    end_echo = ""  # shows nothing
    interrupt_code = (-signal.SIGINT,)  # the program dies of the signal
    suspend_key = True

    @staticmethod
    def ready(master):
        """The terminal keeps what is typed for the program's next read."""

    @staticmethod
    def clean(screen):
        return screen


class WineConsole:
    # Ctrl+Z then Enter, as in a Windows console; the terminal's suspend key
    # is off, so that Ctrl+Z reaches the console as a key.
    end_keys = b"\x1a\r"
    end_echo = "^Z\n"  # the console shows the key, then the Enter
    # Windows ends a program on Ctrl+C with STATUS_CONTROL_C_EXIT (0xC000013A,
    # whose low byte, 58, a process's exit code keeps); the Wine of Debian 12
    # ends it with 0 (measured). Either, and at once.
    interrupt_code = (0, 0xC000013A & 0xFF)
    suspend_key = False

    @staticmethod
    def ready(master):
        """Until Wine's console has taken the terminal: its echo and line editing are off (the master reads the
        terminal's settings). Keys typed before then are the terminal's to echo and edit, and Enter reaches the
        console as a line feed."""
        deadline = time.monotonic() + WAIT_SECONDS
        while termios.tcgetattr(master)[3] & (termios.ECHO | termios.ICANON):
            if time.monotonic() > deadline:
                raise AssertionError("Wine's console never took the terminal")
            time.sleep(0.005)

    @staticmethod
    def clean(screen):
        # Wine draws each write between cursor hiding and showing, a trailing
        # blank as an erase and a cursor move.
        screen = re.sub(rb"\x1b\[\?25[lh]|\x1b\[K", b"", screen)
        return screen.replace(b"\x1b[1C", b" ")


def take_as_controlling_terminal():
    # So that Ctrl+C on it signals the program, as on a user's terminal.
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Terminal:
    def __init__(self, command, console):
        self.console = console
        self.master, slave = pty.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[3] |= termios.ECHO | termios.ICANON  # a user's ordinary terminal
        if not console.suspend_key:
            attributes[6][termios.VSUSP] = b"\0"
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.child = subprocess.Popen(
            command, stdin=slave, stdout=slave, stderr=subprocess.PIPE, preexec_fn=take_as_controlling_terminal
        )
        os.close(slave)
        self.screen = b""

    def wait_for(self, text):
        deadline = time.monotonic() + WAIT_SECONDS
        while text not in self.console.clean(self.screen):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                raise AssertionError(f"never shown: {text!r}; screen so far: {self.screen!r}")
            try:
                self.screen += os.read(self.master, 4096)
            except OSError:
                raise AssertionError(f"program ended before showing {text!r}; screen: {self.screen!r}")

    def type(self, keys):
        self.console.ready(self.master)
        os.write(self.master, keys)

    def finish(self):
        """The exit code, None for a program that did not end (it is killed), and the error output."""
        try:
            code = self.child.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.child.kill()
            self.child.wait()
            code = None
        while select.select([self.master], [], [], 0.2)[0]:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                break
            if not chunk:
                break
            self.screen += chunk
        os.close(self.master)
        return code, self.child.stderr.read()

    def lines(self):
        # The terminal turns each LF of CR LF into CR LF again.
        screen = self.console.clean(self.screen)
        return screen.replace(b"\r\r\n", b"\n").replace(b"\r\n", b"\n").decode("ascii", "replace")


def typed(command, console, steps):
    """Starts the program and types each answer once its prompt is on the screen."""
    terminal = Terminal(command, console)
    problems = []
    try:
        for prompt, keys in steps:
            terminal.wait_for(prompt)
            terminal.type(keys)
    except AssertionError as error:
        problems.append(str(error))
    return terminal, problems


def dialogue(command, console, steps, expected_lines, expected_code=0):
    """steps: (prompt to wait for, keys to type) pairs; returns problems."""
    terminal, problems = typed(command, console, steps)
    code, stderr = terminal.finish()
    screen = terminal.lines().split("\n")
    if screen[: len(expected_lines)] != expected_lines:
        problems.append(f"screen:\n  got  {screen!r}\n  want {expected_lines!r}")
    if code != expected_code:
        problems.append(f"exit code {code}, want {expected_code}")
    if stderr:
        problems.append(f"stderr: {stderr!r}")
    return problems


def interrupted(command, console, steps):
    """Ctrl+C typed as the last step ends the program at once: within the wait, with the console's code for
    it, nothing shown after the question it was typed at (but the terminal's ^C) and no report."""
    terminal, problems = typed(command, console, steps)
    code, stderr = terminal.finish()
    if code is None:
        problems.append(f"the program had not ended {WAIT_SECONDS} s after Ctrl+C")
    elif code not in console.interrupt_code:
        problems.append(f"exit code {code}, want one of {console.interrupt_code}")
    after = console.clean(terminal.screen).rsplit(steps[-1][0], 1)[-1]
    if after.strip() not in (b"", b"^C") or stderr:
        problems.append(f"shown after Ctrl+C, or error output: {after!r} {stderr!r}")
    return problems


def shown(report):
    """The lines of a report of the end-to-end tables as the screen shows them."""
    return report.decode("ascii").split("\r\n")[:-1]


def vantrel_sessions(command, console):
    report_db8 = shown(vantrel_cases.DB8_1_64)
    yield "typed answers", dialogue(
        command,
        console,
        [
            (b"Enter IPv6 Address:", b"2001:db8::1\r"),
            (b"Enter Subnet Prefix:", b"64\r"),
            (b"Press enter to exit...", b"\r"),
        ],
        ["Enter IPv6 Address:2001:db8::1", "Enter Subnet Prefix:64", *report_db8, "Press enter to exit...", ""],
    )
    yield "end of the input at the first question", dialogue(
        command,
        console,
        [(b"Enter IPv6 Address:", console.end_keys)],
        f"Enter IPv6 Address:{console.end_echo}Enter Subnet Prefix:IPv6 Address(short): ::".split("\n"),
    )
    yield "Ctrl+C at the prefix question", interrupted(
        command, console, [(b"Enter IPv6 Address:", b"::1\r"), (b"Enter Subnet Prefix:", b"\x03")]
    )


def morlet_sessions(command, console):
    report = shown(morlet_cases.R24)
    yield "typed answers", dialogue(
        command,
        console,
        [
            (b"Enter IP Address:", b"192.168.1.77\r"),
            (b"Enter subnet mask or prefix:", b"24\r"),
            (b"Try again(Yes/No)?", b"no\r"),
        ],
        ["Enter IP Address:192.168.1.77", "Enter subnet mask or prefix:24", *report, "Try again(Yes/No)?no", ""],
    )
    yield "end of the input at the confirmation", dialogue(
        command,
        console,
        [
            (b"Enter IP Address:", b"192.168.1.77\r"),
            (b"Enter subnet mask or prefix:", b"255.255.255.255\r"),
            (b"Invalid Subnet mask! Try again(Yes/No)?", console.end_keys),
        ],
        [
            "Enter IP Address:192.168.1.77",
            "Enter subnet mask or prefix:255.255.255.255",
            *f"Invalid Subnet mask! Try again(Yes/No)?{console.end_echo}{shown(morlet_cases.R32)[0]}".split("\n"),
        ],
    )
    yield "Ctrl+C at the first question", interrupted(command, console, [(b"Enter IP Address:", b"\x03")])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_kind", choices=["vantrel", "morlet"])
    add_program_arguments(parser)
    parser.add_argument("--wine", action="store_true", help="the emulator is Wine, which gives a console")
    args = parser.parse_args()
    sessions = vantrel_sessions if args.program_kind == "vantrel" else morlet_sessions
    console = WineConsole if args.wine else LinuxTerminal
    command = command_for(args.program, args.emulator)
    checks = Results()
    for name, problems in sessions(command, console):
        checks.expect(name, problems)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
