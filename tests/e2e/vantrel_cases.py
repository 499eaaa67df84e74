"""End-to-end cases of vantrel: answers in, report bytes and exit code out."""
from tests.e2e.case import Case

QUESTIONS = b"Enter IPv6 Address:Enter Subnet Prefix:"
CLOSING = b"Press enter to exit...\r\n"
SUFFIX = ".ipv6-literal.net"


def lines(*texts):
    return b"".join(text.encode() + b"\r\n" for text in texts)


def report(*, short, long, ids, mask, wildcard, start, end, hosts, scope=0, port=0, kinds=("No", "No", "No")):
    """The 16 or 17 report lines; ids are the Global, Subnet and Interface ID digits."""
    local, link, lbit = kinds
    head = [
        f"IPv6 Address(short): {short}",
        f"IPv6 Address(long): {long}",
        f"ScopeID:{scope}",
        f"Port:{port}",
        f"Microsoft Address: {short.replace(':', '-')}{SUFFIX}",
    ]
    if short == "::1":
        head.append("This is a loopback address")
    kind_lines = [
        f"Is part of a Local Unicast Network:{local}",
        f"Is link-local address:{link}",
        f"Prefix L bit:{lbit}",
        f"GlobalID:${ids[0]}",
        f"Subnet ID:${ids[1]}",
        f"Interface ID:${ids[2]}",
    ]
    hosts_line = "Max. Hosts: Overflow" if hosts == "Overflow" else f"Max. Hosts: {hosts}"
    tail = [
        f"Subnet Mask: {mask}",
        f"Wildcard Mask: {wildcard}",
        f"Starting Address: {start}",
        f"Ending Address: {end}",
        hosts_line,
    ]
    return lines(*head, *kind_lines, *tail)


def failure(module):
    return f"Exception EInOutError in module {module} at 00000000.\n".encode() + b"Invalid numeric input.\r\n"


ZERO_LONG = "0000:0000:0000:0000:0000:0000:0000:0000"
ZERO_IDS = ("0000000000", "0000", "0000000000000000")
ALL_ONES = "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"

DOC_64 = report(
    short="2001:db8:85a3::8a2e:370:7334",
    long="2001:0DB8:85A3:0000:0000:8A2E:0370:7334",
    ids=("010DB885A3", "0000", "00008A2E03707334"),
    mask="ffff:ffff:ffff:ffff::",
    wildcard="::ffff:ffff:ffff:ffff",
    start="2001:db8:85a3::",
    end="2001:db8:85a3:0:ffff:ffff:ffff:ffff",
    hosts="Overflow",
)
DB8_1_64 = report(
    short="2001:db8::1",
    long="2001:0DB8:0000:0000:0000:0000:0000:0001",
    ids=("010DB80000", "0000", "0000000000000001"),
    mask="ffff:ffff:ffff:ffff::",
    wildcard="::ffff:ffff:ffff:ffff",
    start="2001:db8::",
    end="2001:db8::ffff:ffff:ffff:ffff",
    hosts="Overflow",
)
# What a run shows after a text that the parser rejected before writing anything.
ZERO_64 = report(
    short="::",
    long=ZERO_LONG,
    ids=ZERO_IDS,
    mask="ffff:ffff:ffff:ffff::",
    wildcard="::ffff:ffff:ffff:ffff",
    start="::",
    end="::ffff:ffff:ffff:ffff",
    hosts="Overflow",
)
ZERO_0 = report(
    short="::", long=ZERO_LONG, ids=ZERO_IDS, mask="::", wildcard=ALL_ONES, start="::", end=ALL_ONES, hosts="Overflow"
)


DB8_1_0 = report(
    short="2001:db8::1",
    long="2001:0DB8:0000:0000:0000:0000:0000:0001",
    ids=("010DB80000", "0000", "0000000000000001"),
    mask="::",
    wildcard=ALL_ONES,
    start="::",
    end=ALL_ONES,
    hosts="Overflow",
)


def session(address, prefix, closing=b"\r\n"):
    return address + b"\r\n" + prefix + b"\r\n" + closing


def linux_line_end_cases():
    """The Linux build reads a LF alone as the line end a Windows user types."""

    def ends(*line_ends):
        answers = [b"2001:db8::1", b"64", b""]
        return b"".join(answer + end for answer, end in zip(answers, line_ends))

    same_report = QUESTIONS + DB8_1_64 + CLOSING
    return [
        Case("LF line ends", ends(b"\n", b"\n", b"\n"), same_report),
        Case("CR line ends", ends(b"\r", b"\r", b"\r"), same_report),
        Case("mixed line ends", ends(b"\n", b"\r\n", b"\r"), same_report),
        Case("LF line ends from a file", ends(b"\n", b"\n", b"\n"), same_report, from_file=True),
        Case("a LF-only answer, then the end", b"2001:db8::1\n", QUESTIONS + DB8_1_0 + CLOSING),
        # The 128-byte read ends at the CR; its LF starts the next read. What follows is the prefix, whose
        # blanks before it take any byte up to a blank, so a LF read as a line of its own would be skipped as
        # well: this holds the split read's answer, not the LF (morlet's case, whose next answer is a line,
        # sees an extra line).
        Case(
            "CR and LF in two reads, before the prefix",
            b"2001:db8::1" + b" " * 116 + b"\r\n64\r\n\r\n",
            same_report,
            from_file=True,
        ),
    ]


def cases(module, windows=None):
    """The cases for a program of that module name; windows: its answers are read as the Windows build reads
    them (only it takes a LF alone into an answer), by default for a module named .exe."""
    windows = module.endswith(".exe") if windows is None else windows
    return (linux_line_end_cases() if not windows else []) + [
        Case(
            "documentation address /64", session(b"2001:db8:85a3::8a2e:370:7334", b"64"), QUESTIONS + DOC_64 + CLOSING
        ),
        Case(
            "same run to a file",
            session(b"2001:db8:85a3::8a2e:370:7334", b"64"),
            QUESTIONS + DOC_64 + CLOSING,
            to_file=True,
        ),
        Case(
            "unique local /48",
            session(b"fd12:3456:789a:1::1", b"48"),
            QUESTIONS
            + report(
                short="fd12:3456:789a:1::1",
                long="FD12:3456:789A:0001:0000:0000:0000:0001",
                ids=("123456789A", "0001", "0000000000000001"),
                mask="ffff:ffff:ffff::",
                wildcard="::ffff:ffff:ffff:ffff:ffff",
                start="fd12:3456:789a::",
                end="fd12:3456:789a:ffff:ffff:ffff:ffff:ffff",
                hosts="Overflow",
                kinds=("Yes", "No", "Yes"),
            )
            + CLOSING,
        ),
        Case(
            "link-local with scope /10",
            session(b"fe80::1%4", b"10"),
            QUESTIONS
            + report(
                short="fe80::1",
                long="FE80:0000:0000:0000:0000:0000:0000:0001",
                ids=("8000000000", "0000", "0000000000000001"),
                mask="ffc0::",
                wildcard="3f:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                start="fe80::",
                end="febf:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                hosts="Overflow",
                scope=4,
                kinds=("No", "Yes", "No"),
            )
            + CLOSING,
        ),
        Case(
            "bracketed with port /120",
            session(b"[2001:db8::1]:8080", b"120"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask="ffff:ffff:ffff:ffff:ffff:ffff:ffff:ff00",
                wildcard="::ff",
                start="2001:db8::",
                end="2001:db8::ff",
                hosts="255",
                port=8080,
            )
            + CLOSING,
        ),
        Case(
            "scope and hexadecimal port",
            session(b"[fe80::1%12]:0x1bb", b"65"),
            QUESTIONS
            + report(
                short="fe80::1",
                long="FE80:0000:0000:0000:0000:0000:0000:0001",
                ids=("8000000000", "0000", "0000000000000001"),
                mask="ffff:ffff:ffff:ffff:8000::",
                wildcard="::7fff:ffff:ffff:ffff",
                start="fe80::",
                end="fe80::7fff:ffff:ffff:ffff",
                hosts="9223372036854775807",
                scope=12,
                port=443,
                kinds=("No", "Yes", "No"),
            )
            + CLOSING,
        ),
        Case(
            "largest scope and port",
            session(b"[fe80::1%4294967295]:65535", b"128"),
            QUESTIONS
            + report(
                short="fe80::1",
                long="FE80:0000:0000:0000:0000:0000:0000:0001",
                ids=("8000000000", "0000", "0000000000000001"),
                mask=ALL_ONES,
                wildcard="::",
                start="fe80::1",
                end="fe80::1",
                hosts="0",
                scope=4294967295,
                port=65535,
                kinds=("No", "Yes", "No"),
            )
            + CLOSING,
        ),
        Case(
            "mapped address with dotted range ends",
            session(b"::ffff:192.0.2.1", b"120"),
            QUESTIONS
            + report(
                short="::ffff:192.0.2.1",
                long="0000:0000:0000:0000:0000:FFFF:C000:0201",
                ids=("0000000000", "0000", "0000FFFFC0000201"),
                mask="ffff:ffff:ffff:ffff:ffff:ffff:ffff:ff00",
                wildcard="::ff",
                start="::ffff:192.0.2.0",
                end="::ffff:192.0.2.255",
                hosts="255",
            )
            + CLOSING,
        ),
        Case(
            "dotted wildcard shows its long form",
            session(b"2001:db8::1", b"80"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask="ffff:ffff:ffff:ffff:ffff::",
                wildcard="0000:0000:0000:0000:0000:FFFF:FFFF:FFFF",
                start="2001:db8::",
                end="2001:db8::ffff:ffff:ffff",
                hosts="281474976710655",
            )
            + CLOSING,
        ),
        Case(
            "loopback has 17 lines",
            session(b"::1", b"128"),
            QUESTIONS
            + report(
                short="::1",
                long="0000:0000:0000:0000:0000:0000:0000:0001",
                ids=("0000000000", "0000", "0000000000000001"),
                mask=ALL_ONES,
                wildcard="::",
                start="::1",
                end="::1",
                hosts="0",
            )
            + CLOSING,
        ),
        Case(
            "upper-case address",
            session(b"2001:DB8::A", b"127"),
            QUESTIONS
            + report(
                short="2001:db8::a",
                long="2001:0DB8:0000:0000:0000:0000:0000:000A",
                ids=("010DB80000", "0000", "000000000000000A"),
                mask="ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe",
                wildcard="::1",
                start="2001:db8::a",
                end="2001:db8::b",
                hosts="1",
            )
            + CLOSING,
        ),
        Case(
            "prefix above 128",
            session(b"2001:db8::1", b"200"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask=ALL_ONES,
                wildcard="::",
                start="2001:db8::1",
                end="2001:db8::1",
                hosts="0",
            )
            + CLOSING,
        ),
        Case(
            "negative prefix",
            session(b"2001:db8::1", b"-5"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask="::",
                wildcard=ALL_ONES,
                start="::",
                end=ALL_ONES,
                hosts="Overflow",
            )
            + CLOSING,
        ),
        Case("hexadecimal prefix", session(b"2001:db8::1", b"$40"), QUESTIONS + DB8_1_64 + CLOSING),
        Case("prefix with words after it", session(b"2001:db8::1", b"64 bits"), QUESTIONS + DB8_1_64 + CLOSING),
        # The number text ends after its 32nd character: the prefix is 6.
        Case(
            "prefix of 33 characters",
            session(b"2001:db8::1", b"0" * 31 + b"64"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask="fc00::",
                wildcard="3ff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                start="2000::",
                end="23ff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                hosts="Overflow",
            )
            + CLOSING,
        ),
        Case(
            "hexadecimal all ones is -1",
            session(b"2001:db8::1", b"$FFFFFFFF"),
            QUESTIONS
            + report(
                short="2001:db8::1",
                long="2001:0DB8:0000:0000:0000:0000:0000:0001",
                ids=("010DB80000", "0000", "0000000000000001"),
                mask="::",
                wildcard=ALL_ONES,
                start="::",
                end=ALL_ONES,
                hosts="Overflow",
            )
            + CLOSING,
        ),
        Case(
            "blank lines before the prefix", session(b"2001:db8::1", b"\r\n \t\r\n64"), QUESTIONS + DB8_1_64 + CLOSING
        ),
        Case("any closing answer", session(b"2001:db8::1", b"64", b"quit\r\n"), QUESTIONS + DB8_1_64 + CLOSING),
        Case("no closing answer", session(b"2001:db8::1", b"64", b""), QUESTIONS + DB8_1_64 + CLOSING),
        Case("rejected address", session(b"not-an-address", b"64"), QUESTIONS + ZERO_64 + CLOSING),
        Case("blank before the address", session(b" 2001:db8::1", b"64"), QUESTIONS + ZERO_64 + CLOSING),
        Case("empty address", session(b"", b"64"), QUESTIONS + ZERO_64 + CLOSING),
        Case("input ends at once", b"", QUESTIONS + ZERO_0 + CLOSING),
        Case("input ends after the address", b"2001:db8::1\r\n", QUESTIONS + DB8_1_0 + CLOSING),
        Case("Ctrl+Z ends the input", b"2001:db8::1\r\n64\x1a\r\n", QUESTIONS + DB8_1_64 + CLOSING),
        # On Windows a LF alone is no line end: the whole input is one address answer, which the
        # parser rejects at the first LF, with the address read so far.
        Case(
            "LF line ends as a Windows program reads them",
            b"2001:db8::1\n64\n\n",
            QUESTIONS + (DB8_1_0 if windows else DB8_1_64) + CLOSING,
        ),
        Case("prefix is no number", session(b"2001:db8::1", b"abc"), QUESTIONS + failure(module), 1),
        Case("letters after the prefix", session(b"2001:db8::1", b"64abc"), QUESTIONS + failure(module), 1),
        Case("prefix out of range", session(b"2001:db8::1", b"2147483648"), QUESTIONS + failure(module), 1),
        Case("failure report to a file", session(b"2001:db8::1", b"abc"), QUESTIONS + failure(module), 1, to_file=True),
    ]
