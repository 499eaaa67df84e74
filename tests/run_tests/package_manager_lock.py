#!/usr/bin/env python3
"""run-tests waits for a package manager that another process holds, says
that it waits, and installs once it is free: the test holds dpkg's front-end
lock while run-tests installs a package that is already there (apt-get takes
the lock all the same), lets it go once apt-get waits for it, and the install
must then go through.
"""
import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import time

from tests.harness import SKIPPED, Results

FRONT_END_LOCK = "/var/lib/dpkg/lock-frontend"
WAIT_SECONDS = 120
INSTALLED = "dpkg"  # on every Debian system


def apt_get_installing():
    """Whether an apt-get install is running on this system."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as command:
                words = command.read().split(b"\0")
        except OSError:
            continue
        if words and os.path.basename(words[0]) == b"apt-get" and b"install" in words:
            return True
    return False


def wait_until(condition, child, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not condition():
        if child.poll() is not None or time.monotonic() > deadline:
            return f"never seen: {what}"
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run-tests", required=True, help="the run-tests script")
    args = parser.parse_args()
    if os.geteuid() != 0 or not shutil.which("apt-get") or not os.path.exists(FRONT_END_LOCK):
        print("skipped: needs root and apt-get")
        return SKIPPED
    checks = Results()
    with open(FRONT_END_LOCK, "w") as lock:
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            print("skipped: the package manager is busy already")
            return SKIPPED
        environment = dict(os.environ, RUN_TESTS_APT_LOCK_WAIT=str(WAIT_SECONDS))
        child = subprocess.Popen(
            [args.run_tests, "--install", INSTALLED], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment
        )
        said = child.stdout.readline().decode()
        checks.expect("says that it waits", None if "waiting" in said else f"first line {said!r}")
        problem = wait_until(apt_get_installing, child, "apt-get waiting to install")
        checks.expect("apt-get waits for the lock", problem)
        fcntl.lockf(lock, fcntl.LOCK_UN)
    rest = child.stdout.read().decode()
    code = child.wait(timeout=WAIT_SECONDS)
    checks.expect("the install goes through once the lock is free", f"exit code {code}: {rest}" if code else None)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
