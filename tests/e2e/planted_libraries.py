#!/usr/bin/env python3
"""DLLs planted where Windows looks for a program's libraries before its own
folder (the program's folder, then the folder it is started from) are never
loaded: a session with copies of a planted DLL there, under the name of every
library the program imports that is not one of Windows' KnownDLLs and under
wsock32.dll and version.dll, gives the bytes and exit code of a clean run.
Wine is told to prefer such a native copy to its own for that program alone
(its DllOverrides in the prefix's AppDefaults, native before builtin), which
is the order Windows searches in for a name that is no KnownDLL; Wine's own
processes, started from the same folder, keep theirs.

morlet also ends as a failed sockets start-up does when the system's wsock32
cannot be loaded at all (Wine told to load none for it).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from tests.e2e import morlet_cases, morlet_startup_cases, vantrel_cases
from tests.e2e.e2e import check
from tests.harness import Results, add_program_arguments, wine_path
from tests.packaging.check_linking import imported_dlls

# Loaded from the system's own list whatever lies beside a program (ntdll is always the system's).
KNOWN_DLLS = {
    "advapi32.dll", "combase.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ntdll.dll", "ole32.dll",
    "rpcrt4.dll", "sechost.dll", "shell32.dll", "user32.dll", "ws2_32.dll",
}  # fmt: skip
ALWAYS_PLANTED = {"wsock32.dll", "version.dll"}
SESSIONS = {
    "vantrel": (vantrel_cases, "documentation address /64"),
    "morlet": (morlet_cases, "several passes"),
}
MARKER = b"planted library loaded"


def set_overrides(emulator, program_name, overrides):
    """DLL overrides for one program, by its file name: {dll name: "native,builtin", or "" for none}."""
    key = rf"HKCU\Software\Wine\AppDefaults\{program_name}\DllOverrides"
    subprocess.run([emulator, "reg", "delete", key, "/f"], capture_output=True)
    for name, setting in overrides.items():
        value = ["/v", name[: -len(".dll")], "/d", setting, "/f"]
        subprocess.run([emulator, "reg", "add", key, *value], capture_output=True, check=True)


def planted_copy(args, names, root):
    """The program copied into a folder of its own under a name no other test runs, the planted DLL
    beside it and in another folder to start it from; the copy and that folder."""
    program_folder, current_folder = os.path.join(root, "program"), os.path.join(root, "current")
    for folder in (program_folder, current_folder):
        os.makedirs(folder)
        for name in names:
            shutil.copy(args.planted, os.path.join(folder, name))
    program = os.path.join(program_folder, f"planted-{os.getpid()}-{os.path.basename(args.program)}")
    shutil.copy(args.program, program)
    return program, current_folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("name", choices=sorted(SESSIONS))
    add_program_arguments(parser)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--planted", required=True, help="the planted DLL")
    args = parser.parse_args()
    module, case_name = SESSIONS[args.name]
    session = next(c for c in module.cases(os.path.basename(args.program)) if c.name == case_name)
    names = (imported_dlls(args.objdump, args.program) - KNOWN_DLLS) | ALWAYS_PLANTED
    results = {}
    # The planted DLL does what it should wherever it is loaded, so that a clean session means it was not.
    planted = wine_path(args.planted)
    loaded = subprocess.run([args.emulator, "rundll32", planted + ",PlantedEntry"], capture_output=True)
    results["the planted DLL, when loaded, says so"] = (
        None if MARKER in loaded.stdout and loaded.returncode == 86 else f"{loaded.returncode} {loaded.stdout!r}"
    )
    results["clean run"] = check([args.emulator, args.program], session)
    emulator = os.path.abspath(args.emulator)
    with tempfile.TemporaryDirectory() as root:
        program, current_folder = planted_copy(args, names, root)
        program_name = os.path.basename(program)
        try:
            set_overrides(emulator, program_name, {name: "native,builtin" for name in names})
            results[f"planted as {', '.join(sorted(names))}"] = check([emulator, program], session, cwd=current_folder)
            if args.name == "morlet":
                set_overrides(emulator, program_name, {"wsock32.dll": ""})
                for case in morlet_startup_cases.cases(program_name):
                    results[f"no wsock32 at all: {case.name}"] = check([emulator, program], case)
        finally:
            set_overrides(emulator, program_name, {})
    checks = Results()
    for name, problem in results.items():
        checks.expect(name, problem)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
