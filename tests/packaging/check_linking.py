#!/usr/bin/env python3
"""How the programs are linked and hardened, read from their headers.

Linux (readelf): no executable stack and full RELRO (GNU_RELRO, BIND_NOW).
Static programs have no interpreter and need no library, and are
position-independent (static-pie, ELF type DYN) wherever the C library can
start so; a distribution's dynamic ones are PIE and need their libraries.
Windows (objdump -p): ASLR (DYNAMIC_BASE, with a relocation table), DEP
(NX_COMPAT) and, for 64-bit programs, HIGH_ENTROPY_VA.

The package test checks the programs inside every package with the same rules.
"""
import argparse
import re
import subprocess
import sys

from tests.harness import Results

# Machines whose C library (Debian's, for the cross legs) has no static-pie
# start-up: their static programs stay at a fixed address.
NO_STATIC_PIE = {"ARM": "Debian's armhf C library has no static-pie start-up", "IBM S/390": "nor has s390x's"}


def tool_output(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, check=True).stdout


def elf_problems(readelf, program, linked):
    header, segments, dynamic = (tool_output(readelf, what, "-W", program) for what in ("-h", "-l", "-d"))
    machine = re.search(r"Machine:\s+(.*)", header).group(1).strip()
    stack = re.search(r"GNU_STACK(?:\s+0x[0-9a-f]+){5}\s+([RWE ]+?)\s+0x", segments)
    wanted = {
        "a stack that cannot execute": stack is not None and "E" not in stack.group(1),
        "RELRO": "GNU_RELRO" in segments,
    }
    # A static program at a fixed address binds nothing when it runs.
    if linked == "dynamic" or machine not in NO_STATIC_PIE:
        wanted["position-independent (type DYN)"] = "DYN (" in header
        wanted["immediate binding (BIND_NOW)"] = "BIND_NOW" in dynamic or "Flags: NOW" in dynamic
    if linked == "dynamic":
        wanted["a library it needs"] = "(NEEDED)" in dynamic
    else:
        wanted["without an interpreter"] = "INTERP" not in segments
        wanted["without a library it needs"] = "(NEEDED)" not in dynamic
    return [f"not {name}" for name, present in wanted.items() if not present]


def pe_problems(objdump, program):
    dump = tool_output(objdump, "-p", program)
    flags = dump.split("DllCharacteristics", 1)[1].split("SizeOfStackReserve", 1)[0].split()
    relocations = re.search(r"Entry 5 [0-9a-f]+ ([0-9a-f]+) Base Relocation Directory", dump)
    wanted = {
        "ASLR (DYNAMIC_BASE)": "DYNAMIC_BASE" in flags,
        "with a relocation table": relocations is not None and int(relocations.group(1), 16) > 0,
        "with its relocations kept": "relocations stripped" not in dump.split("Time/Date", 1)[0],
        "DEP (NX_COMPAT)": "NX_COMPAT" in flags,
    }
    if "(PE32+)" in dump:
        wanted["HIGH_ENTROPY_VA"] = "HIGH_ENTROPY_VA" in flags
    return [f"not {name}" for name, present in wanted.items() if not present]


def imported_dlls(objdump, executable):
    """The DLLs a Windows program imports when it is loaded (not those it loads later), in lower case."""
    dump = tool_output(objdump, "-p", executable)
    return {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}


def problems_of(program, linked, readelf=None, objdump=None):
    """What a program lacks; Windows programs are read with objdump, others with readelf."""
    with open(program, "rb") as image:
        windows = image.read(2) == b"MZ"
    return pe_problems(objdump, program) if windows else elf_problems(readelf, program, linked)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf")
    parser.add_argument("--objdump")
    parser.add_argument("--linked", choices=["static", "dynamic"], required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    checks = Results()
    for program in args.programs:
        checks.expect(program, problems_of(program, args.linked, args.readelf, args.objdump))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
