#!/usr/bin/env python3
"""No symbol that the project's own libraries define is a function or object
of the C library: the Linux text layers keep the Windows names in the code
(inet_addr, inet_ntoa, ...), but a static link that also pulls in the C
library's own object for such a name would fail on it, and a dynamic one
would shadow the C library's.

usage: check_libc_names --nm NM --libc LIBC.so LIBRARY...
"""
import argparse
import subprocess
import sys

from tests.harness import Results


def defined_names(nm, path, dynamic=False):
    options = ["--defined-only", "--extern-only"] + (["-D"] if dynamic else [])
    listing = subprocess.run([nm, *options, path], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1].split("@")[0] for line in listing.splitlines() if len(line.split()) >= 3}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--libc", required=True, help="the C library's shared object, whose names are its own")
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args()
    checks = Results()
    libc = defined_names(args.nm, args.libc, dynamic=True)
    checks.expect(f"{args.libc} is the C library", "" if len(libc) >= 1000 else f"it defines only {len(libc)} names")
    for library in args.libraries:
        taken = sorted(defined_names(args.nm, library) & libc)
        checks.expect(library, f"defines the C library's {', '.join(taken)}" if taken else None)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
