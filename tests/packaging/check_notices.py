#!/usr/bin/env python3
"""The list of what a self-contained build's programs carry of others' code, and its notices, held to the
programs: each shipped program is linked again, as the build links it, with the linker's own map of what it
took (GNU ld's -Map; wasm-ld has none, and lists its inputs with --trace); the libraries in that map must be
the list's, file for file. A library added to the link must join the list (a symbol of the C++ library asked
for, which the programs do not use), and a file of no known library must fail the list (libatomic, on
Linux), each shown absent from the plain link first. The notices name every component with its version
and licence, hold each licence's text, and for the LGPL the means to link again.

usage: check_notices.py --build BUILD --platform linux|windows|web [--symbol-prefix _] TARGET=PROGRAM...
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "cmake", "build"))
import third_party  # noqa: E402

# A passage of each licence's text, as the notices must hold it.
LICENCE_TEXTS = {
    "LGPL-2.1-or-later": ["GNU LESSER GENERAL PUBLIC LICENSE", "Version 2.1, February 1999"],
    "GPL-3.0-or-later": ["GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"],
    "GCC-exception-3.1": ["GCC RUNTIME LIBRARY EXCEPTION"],
    "ZPL-2.1": ["License: ZPL-2.1", "Redistributions in binary form must reproduce the accompanying"],
    "MIT": ["Permission is hereby granted, free of charge"],
    "Apache-2.0": ["Apache License", "Version 2.0, January 2004"],
    "LLVM-exception": ["As an exception, if, as a result of your compiling your source code, portions of this"],
    "NCSA": ["University of Illinois/NCSA Open Source License"],
    "BSD-3-Clause": ["Neither the name of"],
}
# What the programs do not use, asked for: the C++ library's std::terminate, or in a page libc++abi's
# demangler; each under its name in the linker's symbol table (32-bit Windows puts an underscore before it).
ADDED = {
    "linux": ("_ZSt9terminatev", "GNU C++ Library (libstdc++)"),
    "windows": ("_ZSt9terminatev", "GNU C++ Library (libstdc++)"),
    "web": ("__cxa_demangle", "libc++ and libc++abi, as emscripten builds them"),
}
# The archive itself, where the C library is linked dynamically and -latomic would take the shared one.
UNKNOWN = ("-Wl,--undefined=__atomic_is_lock_free", "-l:libatomic.a")


def link_command(build, target):
    """The build's own link of the target, without the launcher that traces it, and its output file."""
    commands = subprocess.run(["ninja", "-C", build, "-t", "commands", target], capture_output=True, text=True)
    line = next(line for line in commands.stdout.splitlines() if "link_record.py" in line)
    link = re.search(r"link_record\.py \S+ (.*?)(?: && (?!:)| && :$|$)", line).group(1)
    words = shlex.split(link)
    return words, words[words.index("-o") + 1]


def relink(build, target, temporary, extra, traced):
    """The target linked again into the temporary folder with the extra options: (exit status, the linker's
    list of its inputs (a map or a trace), its error output)."""
    words, output = link_command(build, target)
    at = words.index("-o")
    words[at + 1] = os.path.join(temporary, os.path.basename(output))
    listing = os.path.join(temporary, "inputs")
    if traced:
        words += ["-Wl,--trace", *extra]
    else:
        words += [f"-Wl,-Map={listing}", *extra]
    done = subprocess.run(words, cwd=build, capture_output=True, text=True)
    if traced:
        with open(listing, "w") as out:
            out.write(done.stdout)
    return done.returncode, listing, done.stderr


def mapped_files(listing, build):
    """The third-party files a GNU ld map or a wasm-ld trace shows taken: archive members and objects."""
    taken = set()
    with open(listing, encoding="utf-8", errors="replace") as text:
        for line in text.read().splitlines():
            member = re.match(r"(\S+\.a)\([^()]+\)", line)
            loaded = re.match(r"LOAD (\S+\.(?:o|obj))$", line) or re.match(r"(/\S+\.(?:o|obj))$", line.strip())
            found = member or loaded
            if found:
                path = os.path.realpath(os.path.join(build, found.group(1)))
                if not path.startswith((os.path.realpath(build) + os.sep, SOURCE + os.sep)):
                    taken.add(path)
    return taken


def components_in(files, web):
    named = {}
    for path in files:
        facts = third_party.package_facts(third_party.owning_package(path))
        named.setdefault(third_party.library_of(path, facts).name, set()).add(os.path.basename(path))
    if web:
        named[third_party.WEB_RUNTIME.name] = set()
    return named


def listed(build):
    with open(os.path.join(build, "third-party", "components.json"), encoding="utf-8") as text:
        return json.load(text)["components"]


def list_agrees(checks, args, temporary):
    """The programs' maps against the list: each program's libraries, and the files of each library in all."""
    components = listed(args.build)
    found_files = {}
    for target, program in args.targets:
        status, listing, errors = relink(args.build, target, temporary, [], args.platform == "web")
        if status:
            checks.expect(f"{program}: linked again with a map", errors[-2000:])
            return
        found = components_in(mapped_files(listing, args.build), args.platform == "web")
        want = sorted(c["name"] for c in components if program in c["programs"])
        checks.expect(
            f"{program}: the list's libraries are its link map's",
            "" if sorted(found) == want else f"{sorted(found)} != {want}",
        )
        for name, files in found.items():
            found_files.setdefault(name, set()).update(files)
    want_files = {c["name"]: set(c["files"]) for c in components}
    checks.expect(
        "the list's files are the link maps'", "" if found_files == want_files else f"{found_files} != {want_files}"
    )


def list_of_link(args, temporary, target, program, extra):
    """third_party.py over a link of the target with the extra options: (its component names, its error)."""
    status, listing, errors = relink(args.build, target, temporary, extra, True)
    if status:
        return None, f"the link failed: {errors[-1000:]}"
    output = os.path.join(temporary, "list")
    command = [sys.executable, "-B", os.path.join(SOURCE, "cmake", "build", "third_party.py"), output]
    command += ["--build", args.build, "--source", SOURCE, "--release", "r", f"{program}={listing}"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode:
        return None, done.stderr.strip()
    with open(os.path.join(output, "components.json"), encoding="utf-8") as text:
        return {c["name"] for c in json.load(text)["components"]}, ""


def added_library_joins(checks, args, temporary):
    """A library that comes into the link comes into the list; it is absent from the plain link."""
    symbol, library = ADDED[args.platform]
    option = f"-Wl,--undefined={args.symbol_prefix}{symbol}"
    target, program = args.targets[0]
    for extra, name, present in (([], "the plain link", False), ([option], f"a link with {option}", True)):
        names, problem = list_of_link(args, temporary, target, program, extra)
        if problem:
            checks.expect(f"the list of {name}", problem)
        elif (library in names) != present:
            checks.expect(f"the list of {name}", f"{library} {'missing' if present else 'present'}: {sorted(names)}")
        else:
            checks.expect(f"the list of {name}", "")


def unknown_library_fails(checks, args, temporary):
    """A file of a library whose licence the list does not know fails it, naming the file."""
    target, program = args.targets[0]
    names, problem = list_of_link(args, temporary, target, program, list(UNKNOWN))
    checks.expect(
        "a link with libatomic fails the list, naming it",
        "" if names is None and "libatomic.a" in problem else f"not refused: {problem or sorted(names)}",
    )


def notices_hold(checks, args):
    components = listed(args.build)
    name = "THIRD-PARTY-NOTICES" if args.platform == "linux" else "THIRD-PARTY-NOTICES.txt"
    with open(os.path.join(args.build, "third-party", name), encoding="utf-8", newline="") as text:
        notices = text.read().replace("\r\n", "\n")
    # A licence's passages as its text has them, however its lines are broken.
    flowing = " ".join(notices.split())
    for component in components:
        heading = f"{component['name']} {component['version']}"
        checks.expect(f"the notices name {heading}", "" if f". {heading}\n" in notices else "not named")
        checks.expect(
            f"the notices give {component['name']}'s licence",
            "" if f"licence: {component['licence']}\n" in notices else "not given",
        )
        for spdx in re.findall(r"[\w.+-]+", component["licence"]):
            if spdx in ("AND", "OR", "WITH"):
                continue
            missing = [passage for passage in LICENCE_TEXTS[spdx] if passage not in flowing]
            checks.expect(f"the notices hold the text of {spdx}", ", ".join(missing))
        if component["licence"].startswith("LGPL"):
            relinking = "you may link the programs again" in notices and ".tar.gz" in notices
            checks.expect(f"the notices say how to link {component['name']} again", "" if relinking else "not said")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=os.path.abspath)
    parser.add_argument("--platform", required=True, choices=["linux", "windows", "web"])
    parser.add_argument("--symbol-prefix", default="", help="what the platform puts before a C symbol's name")
    parser.add_argument("targets", nargs="+", help="TARGET=PROGRAM: each shipped program's target")
    args = parser.parse_args()
    args.targets = [tuple(item.split("=", 1)) for item in args.targets]
    checks = Results()
    if not checks.has_tools("the notices' check", [("dpkg-query", "apt-get install dpkg")]):
        return checks.finish()
    with tempfile.TemporaryDirectory() as temporary:
        list_agrees(checks, args, temporary)
        added_library_joins(checks, args, temporary)
        if args.platform == "linux":
            unknown_library_fails(checks, args, temporary)
    notices_hold(checks, args)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
