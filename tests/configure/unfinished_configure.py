#!/usr/bin/env python3
"""A configure that fails after it has detected its compiler leaves nothing
that the next configure of the tree takes over: the next one, with another
compiler in CXX, detects that compiler, keeps what its own command line
gives, and finishes as a fresh tree would; a configure that finishes leaves
no note behind. (cmake/configure/unfinished_configure.cmake)

The failure is caused after detection: a Python that does not exist, which
the tests need."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
NOTE = os.path.join("CMakeFiles", "unfinished-configure.txt")
# The Debian packages of the two compilers it takes by default.
PACKAGE_OF = {"clang++": "clang", "g++": "g++"}


def configure(cmake, build, compiler, *settings):
    command = [cmake, "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", *settings]
    return subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, CXX=compiler))


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        found = re.search(rf"^{name}:[A-Z]+=(.*)$", cache.read(), re.MULTILINE)
    return found.group(1) if found else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--first", default="clang++", help="the compiler of the configure that fails")
    parser.add_argument("--second", default="g++", help="the compiler of the configure after it")
    args = parser.parse_args()
    checks = Results()
    needs = [
        (args.first, PACKAGE_OF.get(args.first, args.first)),
        (args.second, PACKAGE_OF.get(args.second, args.second)),
    ]
    needs.append(("ninja", "ninja-build"))
    if not checks.has_tools("a configure after one that failed", [(tool, f"apt-get install {p}") for tool, p in needs]):
        return checks.finish()
    first, second = shutil.which(args.first), shutil.which(args.second)
    with tempfile.TemporaryDirectory() as build:
        failed = configure(args.cmake, build, first, "-DPython3_EXECUTABLE=/nonexistent/python3")
        checks.expect("the first configure fails after its detection", None if failed.returncode else failed.stdout)
        checks.expect(
            "it leaves its note and its detection",
            None if os.path.exists(os.path.join(build, NOTE)) and cache_value(build, "CMAKE_CXX_COMPILER") else "no",
        )
        again = configure(args.cmake, build, second, f"-DPython3_EXECUTABLE={sys.executable}", "-DEXTRA_GIVEN=yes")
        checks.expect("the next configure finishes", None if again.returncode == 0 else again.stdout + again.stderr)
        said = "did not finish; what it had detected is dropped" in again.stdout
        checks.expect("and says what it dropped", None if said else "no")
        compiler = cache_value(build, "CMAKE_CXX_COMPILER")
        checks.expect("the compiler detected again", None if compiler == second else f"{compiler}, want {second}")
        kept = cache_value(build, "EXTRA_GIVEN") == "yes"
        checks.expect("what the command line gave is kept", None if kept else "no")
        checks.expect("no note is left", "a note is left" if os.path.exists(os.path.join(build, NOTE)) else None)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
