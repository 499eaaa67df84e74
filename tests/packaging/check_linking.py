#!/usr/bin/env python3
"""How the Linux programs are linked, read from their ELF headers: static ones
have no program interpreter and need no library; a distribution's dynamic ones
are position-independent (PIE), with full RELRO and immediate binding."""
import argparse
import subprocess
import sys


def elf(readelf, what, program):
    return subprocess.run([readelf, what, "-W", program], capture_output=True, text=True, check=True).stdout


def problems_of(readelf, program, linked):
    header, segments, dynamic = (elf(readelf, what, program) for what in ("-h", "-l", "-d"))
    if linked == "static":
        found = [
            name
            for name, present in (("an interpreter", "INTERP" in segments), ("NEEDED", "(NEEDED)" in dynamic))
            if present
        ]
        return [f"static, yet with {name}" for name in found]
    wanted = {
        "position-independent (type DYN)": "DYN (" in header,
        "RELRO": "GNU_RELRO" in segments,
        "immediate binding (BIND_NOW)": "BIND_NOW" in dynamic or "Flags: NOW" in dynamic,
        "a library it needs": "(NEEDED)" in dynamic,
    }
    return [f"not {name}" for name, present in wanted.items() if not present]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--linked", choices=["static", "dynamic"], required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    failed = 0
    for program in args.programs:
        for problem in problems_of(args.readelf, program, args.linked):
            failed += 1
            print(f"FAIL {program}: {problem}")
    print(f"{len(args.programs) * (1 if not failed else 0)} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
