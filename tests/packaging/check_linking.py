#!/usr/bin/env python3
"""How the programs are linked and hardened, read from their headers.

Linux (readelf): no executable stack, full RELRO (GNU_RELRO, BIND_NOW) and
position-independent (ELF type DYN). Static programs (static-pie) have no
interpreter and need no library; where the C library has no static-pie
start-up they need the C library alone, no newer than the oldest the
packages name (the newest GLIBC_ symbol version); a distribution's dynamic
ones need their libraries.
Windows (objdump -p): ASLR (DYNAMIC_BASE, with a relocation table), DEP
(NX_COMPAT) and, for 64-bit programs, HIGH_ENTROPY_VA.

The package test checks the programs inside every package with the same rules.
"""
import argparse
import re
import subprocess
import sys

from tests.harness import Results

# What a program linked against the C library alone may need: the C library's own objects.
C_LIBRARY = {
    "libc.so.6",
    "libm.so.6",
    "ld-linux-armhf.so.3",
    "ld64.so.1",
    "ld-linux-aarch64.so.1",
    "ld-linux-x86-64.so.2",
}


# static: static or static-pie; c-library: the C library alone dynamic; dynamic: a distribution's; sanitized.
LINKED = ["static", "c-library", "dynamic", "sanitized"]


def tool_output(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, check=True).stdout


def newest_c_library_version(readelf, program):
    versions = set(re.findall(r"GLIBC_([0-9]+(?:\.[0-9]+)+)", tool_output(readelf, "-V", "-W", program)))
    return max(versions, key=lambda version: tuple(map(int, version.split("."))), default=None)


def elf_problems(readelf, program, linked, oldest_c_library=None):
    header, segments, dynamic = (tool_output(readelf, what, "-W", program) for what in ("-h", "-l", "-d"))
    stack = re.search(r"GNU_STACK(?:\s+0x[0-9a-f]+){5}\s+([RWE ]+?)\s+0x", segments)
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", dynamic))
    wanted = {
        "a stack that cannot execute": stack is not None and "E" not in stack.group(1),
        "RELRO": "GNU_RELRO" in segments,
        "position-independent (type DYN)": "DYN (" in header,
        "immediate binding (BIND_NOW)": "BIND_NOW" in dynamic or "Flags: NOW" in dynamic,
    }
    if linked == "dynamic":
        wanted["a library it needs"] = bool(needed)
    elif linked == "c-library":
        wanted[f"needing the C library alone ({sorted(needed)})"] = "libc.so.6" in needed and needed <= C_LIBRARY
        newest = newest_c_library_version(readelf, program)
        wanted[f"needing C library {oldest_c_library} at the newest ({newest})"] = newest == oldest_c_library
    else:
        wanted["without an interpreter"] = "INTERP" not in segments
        wanted["without a library it needs"] = not needed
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


def problems_of(program, linked, readelf=None, objdump=None, oldest_c_library=None):
    """What a program lacks; Windows programs are read with objdump, others with readelf."""
    with open(program, "rb") as image:
        windows = image.read(2) == b"MZ"
    return pe_problems(objdump, program) if windows else elf_problems(readelf, program, linked, oldest_c_library)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf")
    parser.add_argument("--objdump")
    parser.add_argument("--linked", choices=LINKED, required=True)
    parser.add_argument("--oldest-c-library", help="for --linked c-library: the version the packages name")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    checks = Results()
    for program in args.programs:
        checks.expect(program, problems_of(program, args.linked, args.readelf, args.objdump, args.oldest_c_library))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
