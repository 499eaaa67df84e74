"""End-to-end cases of morlet: sessions of several passes, bytes and exit code out."""
from tests.e2e.case import Case

ADDRESS = b"Enter IP Address:"
MASK = b"Enter subnet mask or prefix:"
CONFIRM = b"Invalid Subnet mask! Try again(Yes/No)?"
AGAIN = b"Try again(Yes/No)?"


def report(mask, wildcard, start, end, hosts):
    return (
        f"Subnet Mask:{mask}\r\nWildcard Mask:{wildcard}\r\nStarting Address:{start}\r\n"
        f"Ending Address:{end}\r\nMax. Hosts:{hosts}\r\n"
    ).encode()


def answers(*texts):
    return b"".join(text + b"\r\n" for text in texts)


R24 = report("255.255.255.0", "0.0.0.255", "192.168.1.0", "192.168.1.255", 255)
R20 = report("255.255.240.0", "0.0.15.255", "192.168.0.0", "192.168.15.255", 4095)
R3 = report("224.0.0.0", "31.255.255.255", "192.0.0.0", "223.255.255.255", 536870911)
R0 = report("0.0.0.0", "255.255.255.255", "0.0.0.0", "255.255.255.255", 4294967295)
R32 = report("255.255.255.255", "0.0.0.0", "192.168.1.77", "192.168.1.77", 0)
# Every answer empty: the address and the prefix both parse to all ones.
R_EMPTY = report("255.255.255.255", "0.0.0.0", "255.255.255.255", "255.255.255.255", 0)
PASS = ADDRESS + MASK


def linux_line_end_cases():
    """The Linux build reads a LF alone as the line end a Windows user types."""
    return [
        Case("LF line ends", b"192.168.1.77\n24\nyes\n192.168.1.77\n20\nno\n", PASS + R24 + AGAIN + PASS + R20 + AGAIN),
        Case(
            "mixed line ends",
            b"192.168.1.77\r24\nyes\r\n192.168.1.77\n20\r\nno\n",
            PASS + R24 + AGAIN + PASS + R20 + AGAIN,
        ),
        # The 128-byte read ends at the CR; its LF starts the next read and still belongs to it.
        Case(
            "CR and LF in two reads",
            b"192.168.1.77" + b" " * 115 + b"\r\n24\r\nno\r\n",
            PASS + R24 + AGAIN,
            from_file=True,
        ),
    ]


def cases(module, windows=None):
    """The cases for a program of that module name; windows: its answers are read as the Windows build reads
    them (only it takes a LF alone into an answer), by default for a module named .exe."""
    windows = module.endswith(".exe") if windows is None else windows
    return (linux_line_end_cases() if not windows else []) + [
        Case("one pass", answers(b"192.168.1.77", b"24", b"no"), PASS + R24 + AGAIN),
        Case("one pass to a file", answers(b"192.168.1.77", b"24", b"no"), PASS + R24 + AGAIN, to_file=True),
        Case(
            "several passes",
            answers(
                b"192.168.1.77",
                b"24",
                b"yes",
                b"192.168.1.77",
                b"255.255.240.0",
                b"Maybe",
                b"192.168.1.77",
                b"3",
                b"nope",
            ),
            PASS + R24 + AGAIN + PASS + R20 + AGAIN + PASS + R3 + AGAIN,
        ),
        Case(
            "accepted dotted masks",
            answers(b"192.168.1.77", b"255.255.255.254", b"okay", b"192.168.1.77", b"254.0.0.0", b"n"),
            PASS
            + report("255.255.255.254", "0.0.0.1", "192.168.1.76", "192.168.1.77", 1)
            + AGAIN
            + PASS
            + report("254.0.0.0", "1.255.255.255", "192.0.0.0", "193.255.255.255", 33554431)
            + AGAIN,
        ),
        Case(
            "rejected mask, try again",
            answers(b"192.168.1.77", b"255.255.255.255", b"y", b"192.168.1.77", b"24", b"no"),
            PASS + CONFIRM + PASS + R24 + AGAIN,
        ),
        Case(
            "rejected mask kept",
            answers(b"192.168.1.77", b"255.255.255.255", b"no", b"no"),
            PASS + CONFIRM + R32 + AGAIN,
        ),
        Case(
            "masks with gaps or too few ones",
            answers(
                b"192.168.1.77",
                b"127.0.0.0",
                b"oui",
                b"yes",
                b"192.168.1.77",
                b"255.255.0.255",
                b"",
                b"Y",
                b"192.168.1.77",
                b"252.0.0.0",
                b"N",
                b"YES",
                b"192.168.1.77",
                b"0.0.0.0",
                b"no",
                b"",
            ),
            PASS
            + CONFIRM
            + report("127.0.0.0", "128.255.255.255", "64.0.0.0", "192.255.255.255", 2164260863)
            + AGAIN
            + PASS
            + CONFIRM
            + report("255.255.0.255", "0.0.255.0", "192.168.0.77", "192.168.255.77", 65280)
            + AGAIN
            + PASS
            + CONFIRM
            + report("252.0.0.0", "3.255.255.255", "192.0.0.0", "195.255.255.255", 67108863)
            + AGAIN
            + PASS
            + CONFIRM
            + R0
            + AGAIN,
        ),
        Case(
            "a dotted answer the parser rejects",
            answers(b"192.168.1.77", b"24.", b"no", b"no"),
            PASS + CONFIRM + R32 + AGAIN,
        ),
        Case(
            "prefixes are never questioned",
            answers(
                b"192.168.1.77",
                b"32",
                b"y",
                b"192.168.1.77",
                b"40",
                b"y",
                b"192.168.1.77",
                b"200",
                b"y",
                b"192.168.1.77",
                b"0",
                b"no",
            ),
            PASS + R32 + AGAIN + PASS + R32 + AGAIN + PASS + R32 + AGAIN + PASS + R0 + AGAIN,
        ),
        Case(
            "prefix taken from the last byte",
            answers(b"192.168.1.77", b"280", b"y", b"192.168.1.77", b"256", b"n"),
            PASS + R24 + AGAIN + PASS + R0 + AGAIN,
        ),
        Case(
            "prefix in hexadecimal and octal",
            answers(b"192.168.1.77", b"0x18", b"y", b"192.168.1.77", b"030", b"n"),
            PASS + R24 + AGAIN + PASS + R24 + AGAIN,
        ),
        Case(
            "address the parser rejects",
            answers(b"not-an-address", b"24", b"no"),
            PASS + report("255.255.255.0", "0.0.0.255", "255.255.255.0", "255.255.255.255", 255) + AGAIN,
        ),
        Case(
            "short address forms",
            answers(b"10.1.258", b"16", b"no"),
            PASS + report("255.255.0.0", "0.0.255.255", "10.1.0.0", "10.1.255.255", 65535) + AGAIN,
        ),
        Case("input ends at once", b"", PASS + R_EMPTY + AGAIN),
        Case(
            "input ends after the address",
            b"192.168.1.77\r\n",
            PASS + report("255.255.255.255", "0.0.0.0", "192.168.1.77", "192.168.1.77", 0) + AGAIN,
        ),
        Case("input ends at the confirmation", b"192.168.1.77\r\n255.255.255.255\r\n", PASS + CONFIRM + R32 + AGAIN),
        Case("input ends at try again", b"192.168.1.77\r\n24\r\n", PASS + R24 + AGAIN),
        Case(
            "input ends after a yes",
            answers(b"192.168.1.77", b"24", b"yes"),
            PASS + R24 + AGAIN + PASS + R_EMPTY + AGAIN,
        ),
        Case(
            "Ctrl+Z ends the input", b"192.168.1.77\r\n24\r\ny\x1ayes\r\n", PASS + R24 + AGAIN + PASS + R_EMPTY + AGAIN
        ),
        # On Windows one long address answer; the parser stops at the first LF, a blank to it.
        Case(
            "LF line ends as a Windows program reads them",
            b"192.168.1.77\n24\nno\n",
            PASS + (R32 if windows else R24) + AGAIN,
        ),
        Case("yes after a NUL does not count", b"192.168.1.77\r\n24\r\nno\x00yes\r\n", PASS + R24 + AGAIN),
    ]
