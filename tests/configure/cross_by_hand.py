#!/usr/bin/env python3
"""A cross build configured by hand, with nothing but the machine's name and
processor and its compilers (no toolchain file of the project's, so no
emulator): the configure finishes, says that its tests are not added and
why, and the programs build."""
import argparse
import os
import subprocess
import sys
import tempfile

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--processor", required=True)
    parser.add_argument("--c-compiler", required=True)
    parser.add_argument("--cxx-compiler", required=True)
    args = parser.parse_args()
    checks = Results()
    with tempfile.TemporaryDirectory() as build:
        configure = [args.cmake, "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_SYSTEM_NAME=Linux"]
        configure += [f"-DCMAKE_SYSTEM_PROCESSOR={args.processor}", f"-DCMAKE_C_COMPILER={args.c_compiler}"]
        configure += [f"-DCMAKE_CXX_COMPILER={args.cxx_compiler}"]
        done = subprocess.run(configure, capture_output=True, text=True)
        said = " ".join(done.stderr.split())
        checks.expect(
            "the configure finishes", f"exit code {done.returncode}: {done.stderr[-2000:]}" if done.returncode else None
        )
        checks.expect(
            "it says why no test is added",
            None if "none of the tests is added" in said and "CMAKE_CROSSCOMPILING_EMULATOR" in said else said[-1000:],
        )
        if done.returncode == 0:
            built = subprocess.run(
                [args.cmake, "--build", build, "--target", "vantrel", "morlet"], capture_output=True, text=True
            )
            checks.expect("the programs build", built.stdout[-2000:] if built.returncode else None)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
