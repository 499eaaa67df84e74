#!/usr/bin/env python3
"""Builds the release packages of one build tree, installs them into temporary
places and runs a session against each installed program.

linux:   the .deb (unpacked with dpkg -x) and the .tar.gz; lintian finds no
         error in the .deb; the manual pages render without warnings.
windows: the ZIP; README.txt has CR LF line ends; the executables import no
         DLL beyond Windows's own and carry their version information.
"""
import argparse
import glob
import os
import subprocess
import sys
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from e2e import check  # noqa: E402
import morlet_cases  # noqa: E402
import vantrel_cases  # noqa: E402

WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "wsock32.dll"}


class Checks:
    def __init__(self):
        self.passed, self.failures = 0, []

    def expect(self, name, problem):
        if problem:
            self.failures.append(f"{name}: {problem}")
        else:
            self.passed += 1


def make_packages(build):
    out = os.path.join(build, "packages")
    subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out], cwd=build,
                   check=True, stdout=subprocess.DEVNULL)
    return out


def sessions(checks, where, vantrel, morlet, emulator=""):
    prefix = [emulator] if emulator else []
    vantrel_case = vantrel_cases.cases(os.path.basename(vantrel))[0]
    morlet_case = morlet_cases.cases(os.path.basename(morlet))[2]
    checks.expect(f"{where}: vantrel session", check(prefix + [vantrel], vantrel_case))
    checks.expect(f"{where}: morlet session", check(prefix + [morlet], morlet_case))


def linux(checks, build):
    packages = make_packages(build)
    deb = glob.glob(os.path.join(packages, "*.deb"))[0]
    archive = glob.glob(os.path.join(packages, "*.tar.gz"))[0]
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg", "-x", deb, root], check=True)
        sessions(checks, ".deb", os.path.join(root, "usr/bin/vantrel"), os.path.join(root, "usr/bin/morlet"))
        for page in ("vantrel", "morlet"):
            path = os.path.join(root, f"usr/share/man/man1/{page}.1.gz")
            done = subprocess.run(["man", "--warnings", "-l", path], capture_output=True,
                                  env=dict(os.environ, MANWIDTH="80"))
            problem = done.stderr.decode() or (f"exit code {done.returncode}" if done.returncode else "")
            checks.expect(f"manual page {page}.1 renders", problem or ("empty" if b"NAME" not in done.stdout else ""))
    lint = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True)
    errors = [line for line in lint.stdout.splitlines() if line.startswith("E:")]
    checks.expect("lintian finds no error", "; ".join(errors) or (lint.stderr.strip() if lint.returncode else ""))
    with tempfile.TemporaryDirectory() as root:
        with tarfile.open(archive) as tar:
            names = sorted(n.split("/", 1)[1] for n in tar.getnames() if "/" in n and not tar.getmember(n).isdir())
            tar.extractall(root)
        want = ["bin/morlet", "bin/vantrel", "share/doc/subnet-calculators/changelog.gz",
                "share/doc/subnet-calculators/copyright", "share/lintian/overrides/subnet-calculators",
                "share/man/man1/morlet.1.gz", "share/man/man1/vantrel.1.gz"]
        checks.expect(".tar.gz contents", "" if names == want else f"{names}")
        top = glob.glob(os.path.join(root, "*"))[0]
        sessions(checks, ".tar.gz", os.path.join(top, "bin/vantrel"), os.path.join(top, "bin/morlet"))


def imported_dlls(executable):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", executable], capture_output=True, text=True,
                          check=True).stdout
    return {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}


def windows(checks, build, emulator):
    packages = make_packages(build)
    archive = glob.glob(os.path.join(packages, "*.zip"))[0]
    with tempfile.TemporaryDirectory() as root:
        with zipfile.ZipFile(archive) as package:
            names = sorted(n.split("/", 1)[1] for n in package.namelist())
            package.extractall(root)
        checks.expect("ZIP contents", "" if names == ["README.txt", "morlet.exe", "vantrel.exe"] else f"{names}")
        top = glob.glob(os.path.join(root, "*"))[0]
        with open(os.path.join(top, "README.txt"), "rb") as readme:
            text = readme.read()
        checks.expect("README.txt has CR LF line ends", "" if text.count(b"\n") == text.count(b"\r\n") > 0 else "LF")
        for program, description in (("vantrel", "IPv6 subnet calculator"), ("morlet", "IPv4 subnet calculator")):
            executable = os.path.join(top, f"{program}.exe")
            extra = imported_dlls(executable) - WINDOWS_DLLS
            checks.expect(f"{program}.exe imports only Windows DLLs", ", ".join(sorted(extra)))
            with open(executable, "rb") as image:
                data = image.read()
            missing = [s for s in ("FileDescription", description, "ProductName", "OriginalFilename",
                                   f"{program}.exe", "1.0.0") if s.encode("utf-16-le") not in data]
            checks.expect(f"{program}.exe version information", ", ".join(missing))
        sessions(checks, "ZIP", os.path.join(top, "vantrel.exe"), os.path.join(top, "morlet.exe"), emulator)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("platform", choices=["linux", "windows"])
    parser.add_argument("--build", required=True, type=os.path.abspath)
    parser.add_argument("--emulator", default="")
    args = parser.parse_args()
    checks = Checks()
    if args.platform == "linux":
        linux(checks, args.build)
    else:
        windows(checks, args.build, args.emulator)
    for failure in checks.failures:
        print("FAIL", failure)
    print(f"{checks.passed} passed, {len(checks.failures)} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
