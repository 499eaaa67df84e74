#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal as a user would, answer after prompt.

Each prompt must be on the screen before its answer is typed; Enter ends an
answer as on the Windows console; Ctrl+D at a question is the end of the input.
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time

WAIT_SECONDS = 20


def take_as_controlling_terminal():
    # So that Ctrl+C on it signals the program, as on a user's terminal.
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Terminal:
    def __init__(self, command):
        self.master, slave = pty.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[3] |= termios.ECHO | termios.ICANON  # a user's ordinary terminal
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.child = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                                      preexec_fn=take_as_controlling_terminal)
        os.close(slave)
        self.screen = b""

    def wait_for(self, text):
        deadline = time.monotonic() + WAIT_SECONDS
        while text not in self.screen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                raise AssertionError(f"never shown: {text!r}; screen so far: {self.screen!r}")
            try:
                self.screen += os.read(self.master, 4096)
            except OSError:
                raise AssertionError(f"program ended before showing {text!r}; screen: {self.screen!r}")

    def type(self, keys):
        os.write(self.master, keys)

    def finish(self):
        code = self.child.wait(timeout=WAIT_SECONDS)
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
        return self.screen.replace(b"\r\r\n", b"\n").replace(b"\r\n", b"\n").decode("ascii", "replace")


def typed(command, steps):
    """Starts the program and types each answer once its prompt is on the screen."""
    terminal = Terminal(command)
    problems = []
    try:
        for prompt, keys in steps:
            terminal.wait_for(prompt)
            terminal.type(keys)
    except AssertionError as error:
        problems.append(str(error))
    return terminal, problems


def dialogue(command, steps, expected_lines, expected_code=0):
    """steps: (prompt to wait for, keys to type) pairs; returns problems."""
    terminal, problems = typed(command, steps)
    code, stderr = terminal.finish()
    screen = terminal.lines().split("\n")
    if screen[:len(expected_lines)] != expected_lines:
        problems.append(f"screen:\n  got  {screen!r}\n  want {expected_lines!r}")
    if code != expected_code:
        problems.append(f"exit code {code}, want {expected_code}")
    if stderr:
        problems.append(f"stderr: {stderr!r}")
    return problems


def interrupted(command, steps):
    """Ctrl+C typed as the last step ends the program at once, by the signal, with no report."""
    terminal, problems = typed(command, steps)
    code, stderr = terminal.finish()
    if code != -signal.SIGINT:
        problems.append(f"exit code {code}, want death by SIGINT")
    if b"Exception" in terminal.screen or stderr:
        problems.append(f"a report or error output: {terminal.screen!r} {stderr!r}")
    return problems


def vantrel_sessions(command):
    report_db8 = [
        "IPv6 Address(short): 2001:db8::1", "IPv6 Address(long): 2001:0DB8:0000:0000:0000:0000:0000:0001",
        "ScopeID:0", "Port:0", "Microsoft Address: 2001-db8--1.ipv6-literal.net",
        "Is part of a Local Unicast Network:No", "Is link-local address:No", "Prefix L bit:No",
        "GlobalID:$010DB80000", "Subnet ID:$0000", "Interface ID:$0000000000000001",
        "Subnet Mask: ffff:ffff:ffff:ffff::", "Wildcard Mask: ::ffff:ffff:ffff:ffff", "Starting Address: 2001:db8::",
        "Ending Address: 2001:db8::ffff:ffff:ffff:ffff", "Max. Hosts: Overflow"]
    yield "typed answers", dialogue(command, [
        (b"Enter IPv6 Address:", b"2001:db8::1\r"),
        (b"Enter Subnet Prefix:", b"64\r"),
        (b"Press enter to exit...", b"\r"),
    ], ["Enter IPv6 Address:2001:db8::1", "Enter Subnet Prefix:64", *report_db8, "Press enter to exit...", ""])
    yield "Ctrl+D at the first question", dialogue(command, [(b"Enter IPv6 Address:", b"\x04")], [
        "Enter IPv6 Address:Enter Subnet Prefix:IPv6 Address(short): ::"])
    yield "Ctrl+C at the prefix question", interrupted(command, [(b"Enter IPv6 Address:", b"::1\r"),
                                                                  (b"Enter Subnet Prefix:", b"\x03")])


def morlet_sessions(command):
    report = ["Subnet Mask:255.255.255.0", "Wildcard Mask:0.0.0.255", "Starting Address:192.168.1.0",
              "Ending Address:192.168.1.255", "Max. Hosts:255"]
    yield "typed answers", dialogue(command, [
        (b"Enter IP Address:", b"192.168.1.77\r"),
        (b"Enter subnet mask or prefix:", b"24\r"),
        (b"Try again(Yes/No)?", b"no\r"),
    ], ["Enter IP Address:192.168.1.77", "Enter subnet mask or prefix:24", *report, "Try again(Yes/No)?no", ""])
    yield "Ctrl+D at the confirmation", dialogue(command, [
        (b"Enter IP Address:", b"192.168.1.77\r"),
        (b"Enter subnet mask or prefix:", b"255.255.255.255\r"),
        (b"Invalid Subnet mask! Try again(Yes/No)?", b"\x04"),
    ], ["Enter IP Address:192.168.1.77", "Enter subnet mask or prefix:255.255.255.255",
        "Invalid Subnet mask! Try again(Yes/No)?Subnet Mask:255.255.255.255"])
    yield "Ctrl+C at the first question", interrupted(command, [(b"Enter IP Address:", b"\x03")])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_kind", choices=["vantrel", "morlet"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    args = parser.parse_args()
    sessions = vantrel_sessions if args.program_kind == "vantrel" else morlet_sessions
    passed = failed = 0
    for name, problems in sessions(([args.emulator] if args.emulator else []) + [args.program]):
        if problems:
            failed += 1
            print(f"FAIL {name}\n" + "\n".join(problems) + "\n")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
