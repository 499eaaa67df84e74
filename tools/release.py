#!/usr/bin/env python3
"""The release, in one folder.

    python3 tools/release.py source    # the source tarball, from the commit checked out
    python3 tools/release.py gather    # every package the legs have built, the tarball, one SHA256SUMS

source makes subnet-calculators-VERSION.tar.gz of the files git holds at a
commit (HEAD unless --commit says another), under a folder of that name, as
git archive lays them out: nothing that is not in git, no build output, the
same bytes for the same commit. A distribution builds it as it stands, with
CMake alone (no git).

gather copies what each packaging workflow has left in build/<preset>/packages
(cmake --workflow --preset package-linux, ...) into build/release-files with
the tarball, writes one SHA256SUMS over all of them, and names each leg
whose files are missing and the command that makes them.
"""
import argparse
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
NAME = "subnet-calculators"
OUTPUT = os.path.join(ROOT, "build", "release-files")
# Each leg's packages, by the preset whose folder holds them, and the workflow that makes them.
LEGS = {
    "release": "package-linux",
    "arm64": "package-arm64",
    "armhf": "package-armhf",
    "windows": "package-windows",
    "windows-x86": "package-windows-x86",
    "web": "package-web",
}
PACKAGES = (".deb", ".rpm", ".tar.gz", ".zip", ".msi")


def version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as top:
        return re.search(r"project\(\S+ VERSION ([0-9.]+)", top.read()).group(1)


def is_checkout(folder):
    """The folder is the top of a git work tree (a clone's, or a worktree's, whose .git is a file)."""
    done = subprocess.run(["git", "-C", folder, "rev-parse", "--show-toplevel"], capture_output=True, text=True)
    return done.returncode == 0 and os.path.samefile(done.stdout.strip(), folder)


def source_tarball(output, commit):
    """The tarball of the commit's files; its path."""
    if not shutil.which("git") or not is_checkout(ROOT):
        sys.exit("the source tarball is made from a git checkout (apt-get install git)")
    folder = f"{NAME}-{version()}"
    archive = subprocess.run(
        ["git", "archive", "--format=tar", f"--prefix={folder}/", commit], cwd=ROOT, capture_output=True, check=True
    ).stdout
    os.makedirs(output, exist_ok=True)
    path = os.path.join(output, folder + ".tar.gz")
    # No name and no time in the gzip header: the same commit, the same bytes.
    with open(path, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as out:
        out.write(archive)
    return path


def sha256_of(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def gather(output, commit):
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    missing = []
    for preset, workflow in LEGS.items():
        folder = os.path.join(ROOT, "build", preset, "packages")
        found = sorted(n for n in os.listdir(folder) if n.endswith(PACKAGES)) if os.path.isdir(folder) else []
        if not found:
            missing.append(f"{preset} (cmake --workflow --preset {workflow})")
        for name in found:
            shutil.copy2(os.path.join(folder, name), os.path.join(output, name))
    source_tarball(output, commit)
    names = sorted(n for n in os.listdir(output) if n != "SHA256SUMS")
    with open(os.path.join(output, "SHA256SUMS"), "w") as sums:
        sums.writelines(f"{sha256_of(os.path.join(output, n))}  {n}\n" for n in names)
    print(f"{len(names)} files in {os.path.relpath(output, os.getcwd())}, with SHA256SUMS")
    for leg in missing:
        print(f"missing: the packages of {leg}")
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["source", "gather"])
    parser.add_argument("--output", default=OUTPUT, help="the folder (default: build/release-files)")
    parser.add_argument("--commit", default="HEAD", help="the commit whose files the tarball holds")
    args = parser.parse_args()
    if args.what == "source":
        print(os.path.relpath(source_tarball(args.output, args.commit), os.getcwd()))
        return 0
    return gather(args.output, args.commit)


if __name__ == "__main__":
    sys.exit(main())
