#!/usr/bin/env python3
"""A Windows build configured by hand with the leg's toolchain file alone (no
preset, no option): its programs import nothing but Windows's own DLLs, as
the release's do, so that each starts on a Windows without MinGW."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "wsock32.dll"}


def imports(objdump, program):
    said = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", said)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--toolchain", required=True)
    parser.add_argument("--objdump", required=True)
    args = parser.parse_args()
    checks = Results()
    with tempfile.TemporaryDirectory() as build:
        configure = [args.cmake, "-S", SOURCE, "-B", build, "-G", "Ninja", f"-DCMAKE_TOOLCHAIN_FILE={args.toolchain}"]
        for command in (configure + ["-DBUILD_TESTING=OFF"], [args.cmake, "--build", build]):
            done = subprocess.run(command, capture_output=True, text=True)
            checks.expect(
                " ".join(command[:2]), f"{done.stdout[-2000:]}{done.stderr[-2000:]}" if done.returncode else None
            )
            if done.returncode:
                return checks.finish()
        for program in ("ipv6/vantrel.exe", "ipv4/morlet.exe"):
            other = imports(args.objdump, os.path.join(build, program)) - WINDOWS_DLLS
            checks.expect(f"{program} imports Windows's own DLLs only", sorted(other))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
