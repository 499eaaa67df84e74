#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora: the standard input of every
end-to-end case, and every text of the IPv6 and IPv4 tables."""
import os
import shutil
import sys

from tests.e2e import morlet_cases, vantrel_cases

HERE = os.path.dirname(os.path.abspath(__file__))


def write_all(directory, seeds):
    # Afresh every run: libFuzzer adds what it finds here, and the next run must not start from that.
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    for index, seed in enumerate(seeds):
        with open(os.path.join(directory, f"seed-{index:04d}"), "wb") as out:
            out.write(seed)


def table(name):
    with open(os.path.join(HERE, "..", "differential", name), "rb") as lines:
        return [line.rstrip(b"\r\n").replace(b"\\s", b" ").replace(b"\\t", b"\t") for line in lines]


def main():
    out = sys.argv[1]
    sessions = [case.stdin for module in (vantrel_cases, morlet_cases) for case in module.cases("x")]
    # Two leading bytes choose the read size and which reads are lines or numbers.
    write_all(
        os.path.join(out, "fuzz_console_reader"),
        [prefix + session for session in sessions for prefix in (b"\x7f\x55", b"\x00\xaa", b"\x06\xfe")],
    )
    write_all(os.path.join(out, "fuzz_ipv6_text"), table("ipv6_texts.txt"))
    write_all(os.path.join(out, "fuzz_inet_addr"), table("ipv4_texts.txt"))


if __name__ == "__main__":
    main()
