#!/usr/bin/env python3
"""Seeded sessions of both programs, run through the x86-64 Linux build and
another build (Windows under Wine, or Linux on another processor under
qemu-user) and compared byte for byte, with no difference allowed.

The Linux build reads a LF that no CR comes before as a line end, where the
Windows build takes it into the answer; so the Windows build gets each session
with such a LF written as CR LF, and must give the same bytes. Another Linux
build gets the bytes as they are.

Run by hand on Wine without a WINEPREFIX, it makes a Wine prefix of its own in
the Windows build tree and stops that prefix's server when it is done.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from tests.harness import Results, command_for, masked

LINE_ENDS = [b"\r\n"] * 8 + [b"\r", b"\n", b"\r\r\n"]


def pick(rng, *choices):
    return rng.choice(choices)


def hex_groups(rng):
    special = [0, 0, 0, 0, 1, 0xFFFF, 0x5EFE, 0x200, 0xFE80, 0xFD12, 0x2001, 0xDB8]
    return [rng.getrandbits(16) if rng.random() < 0.3 else rng.choice(special) for _ in range(8)]


def ipv6_text(rng):
    groups = hex_groups(rng)
    digits = [format(g, "x") for g in groups]
    if rng.random() < 0.2:
        digits = [d.upper() for d in digits]
    if rng.random() < 0.2:
        digits[6:] = [".".join(str(b) for b in (groups[6] >> 8, groups[6] & 255, groups[7] >> 8, groups[7] & 255))]
    text = ":".join(digits)
    zero_run = re.search(r"(^|:)0(:0)+(:|$)", text)
    if zero_run and rng.random() < 0.7:
        text = text[: zero_run.start()] + "::" + text[zero_run.end() :]
    if rng.random() < 0.25:
        text += "%" + pick(rng, "", "0", "4", "12", "04", "4294967295", "4294967296", str(rng.getrandbits(32)))
    if rng.random() < 0.25:
        port = pick(rng, "80", "8080", "0x50", "0X1bb", "0121", "080", "0", "65535", "65536", "", "x")
        text = "[" + text + "]" + pick(rng, ":" + port, ":" + port, "")
    return text


def noisy(rng, text):
    if rng.random() < 0.1:
        text = text[: rng.randrange(len(text) + 1)]
    if rng.random() < 0.15 and text:
        at = rng.randrange(len(text) + 1)
        # Bytes above 127 too: char is signed on x86-64 and unsigned on ARM and s390x.
        text = (
            text[:at]
            + pick(rng, " ", "\t", ":", ".", "%", "g", "[", "]", "\0", "\x1a", "\x80", "\xe9", "\xff")
            + text[at:]
        )
    return text


def ipv6_answer(rng):
    return noisy(
        rng,
        pick(
            rng,
            ipv6_text(rng),
            ipv6_text(rng),
            ipv6_text(rng),
            "",
            "not-an-address",
            "::1",
            "::",
            " ::1",
            "fe80::1%4",
            "1:2:3:4:5:6:7:8:9",
        ),
    )


def prefix_answer(rng):
    n = rng.randint(-200, 300)
    return pick(
        rng,
        str(n),
        str(n),
        str(n),
        f"${n & 0xff:x}",
        f"0x{n & 0xff:X}",
        f"x{rng.getrandbits(12):x}",
        f"{n} bits",
        " \t" + str(n),
        "\r\n\r\n" + str(n),
        "abc",
        f"{n}abc",
        "+-5",
        "2147483648",
        "-2147483648",
        "$FFFFFFFF",
        "0" * 31 + "64",
        "",
        "12.5",
    )


def dotted(rng):
    return ".".join(str(rng.choice([0, 255, 254, 128, 192, rng.randrange(256)])) for _ in range(4))


def ipv4_answer(rng):
    return noisy(
        rng,
        pick(
            rng,
            dotted(rng),
            dotted(rng),
            "192.168.1.77",
            "10.1.258",
            "0x7f.1",
            "010.0.0.1",
            str(rng.getrandbits(32)),
            "not-an-address",
            "",
            " ",
            "1.2.3.4 xyz",
            " 1.2.3.4",
            "256.1.1.1",
            "1..2",
        ),
    )


def mask_answer(rng):
    k = rng.randint(0, 32)
    mask = (0xFFFFFFFF << (32 - k)) & 0xFFFFFFFF if k else 0
    return pick(
        rng,
        ".".join(str(mask >> s & 255) for s in (24, 16, 8, 0)),
        dotted(rng),
        str(rng.randint(0, 300)),
        str(rng.randint(0, 300)),
        "0x18",
        "030",
        "24.",
        "",
        "abc",
        "255.255.255.255",
        "127.0.0.0",
    )


def yes_no(rng):
    return pick(rng, "yes", "y", "YES", "okay", "Maybe", "no", "n", "nope", "oui", "", "no\0yes", "\xd9", "\xf9y")


def join(rng, answers):
    # Some sessions as a Linux file or script writes them, each line ended by a LF.
    ends = [b"\n"] if rng.random() < 0.2 else LINE_ENDS
    data = b"".join(a.encode("latin-1") + rng.choice(ends) for a in answers)
    if rng.random() < 0.1:
        data = data[: rng.randrange(len(data) + 1)]
    return data


def as_windows_lines(data):
    """The session as a Windows user types it: a Linux line end as CR LF."""
    return re.sub(rb"(?<!\r)\n", b"\r\n", data)


def vantrel_session(rng):
    return join(rng, [ipv6_answer(rng), prefix_answer(rng), pick(rng, "", "quit")])


def morlet_session(rng):
    answers = []
    for last in [False] * rng.randint(0, 3) + [True]:
        answers += [ipv4_answer(rng), mask_answer(rng), yes_no(rng), "no" if last else pick(rng, "y", "yes", "Ok y")]
    return join(rng, answers)


def run(command, data):
    done = subprocess.run(command, input=data, capture_output=True, timeout=120)
    # Each platform names its executable its own way in a failure report.
    stdout = masked(done.stdout).replace(b".exe at XXXXXXXX", b" at XXXXXXXX")
    return stdout, done.stderr, done.returncode


def programs(build, suffix):
    folders = {"vantrel": "ipv6", "morlet": "ipv4"}
    return {kind: os.path.join(build, folder, kind + suffix) for kind, folder in folders.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=10000, help="sessions for each program")
    parser.add_argument("--seed", type=int, default=20261222)
    parser.add_argument("--native", required=True, help="x86-64 Linux build directory")
    parser.add_argument("--other", required=True, help="the other build directory")
    parser.add_argument("--other-kind", choices=["windows", "linux"], required=True)
    parser.add_argument("--emulator", required=True, help="Wine's wrapper or qemu-user")
    args = parser.parse_args()
    windows = args.other_kind == "windows"
    native = programs(args.native, "")
    if not all(os.path.exists(path) for path in native.values()):
        print(f"no x86-64 Linux build in {args.native}")
        return 1
    other = {
        kind: command_for(path, args.emulator) for kind, path in programs(args.other, ".exe" if windows else "").items()
    }
    own_prefix = None
    if windows:
        if "WINEPREFIX" not in os.environ:
            own_prefix = tempfile.mkdtemp(prefix="wineprefix-sessions-", dir=os.path.abspath(args.other))
            os.environ["WINEPREFIX"] = own_prefix
        subprocess.run([args.emulator, "--prepare"], check=True)
    try:
        return compare_all(args, native, other, as_windows_lines if windows else (lambda data: data))
    finally:
        if own_prefix:
            subprocess.run([args.emulator, "--stop"], check=False)
            shutil.rmtree(own_prefix, ignore_errors=True)


def compare_all(args, native, other, other_input):
    rng = random.Random(args.seed)
    sessions = [("vantrel", vantrel_session(rng)) for _ in range(args.count)]
    sessions += [("morlet", morlet_session(rng)) for _ in range(args.count)]

    def compare(session):
        kind, data = session
        linux, other_run = run([native[kind]], data), run(other[kind], other_input(data))
        if linux == other_run and not linux[1]:
            return None
        return f"x86-64 Linux {linux!r}\nother        {other_run!r}"

    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        outcomes = list(pool.map(compare, sessions))
    checks = Results()
    for (kind, data), difference in zip(sessions, outcomes):
        checks.expect(f"{kind} input {data!r}", difference)
    print(f"{len(sessions)} sessions compared: {checks.passed} the same, {len(checks.failures)} different")
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
