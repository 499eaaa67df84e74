#!/usr/bin/env python3
"""What a distribution's maintainer does with the source release, done here:
the tarball that tools/release.py makes, unpacked where there is no git.

- reuse lint: every file's licence machine-readable;
- the plain CMake build with the flags of dpkg-buildflags (no preset, no
  option): its whole suite passes, and the programs it installs are dynamic,
  position-independent and pass hardening-check;
- its packages have the bytes of the same build from the git checkout;
- a throwaway debian/ of nothing but control, copyright, changelog and
  "dh $@ --buildsystem=cmake" builds a .deb that lintian --pedantic passes
  (beyond what a throwaway changelog causes) and whose programs pass
  hardening-check.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

from tests.harness import Results
from tests.packaging import check_linking, first_difference

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = [
    ("git", "apt-get install git"),
    ("reuse", "apt-get install reuse"),
    ("dpkg-buildflags", "apt-get install dpkg-dev"),
    ("dpkg-buildpackage", "apt-get install dpkg-dev"),
    ("dh", "apt-get install debhelper"),
    ("hardening-check", "apt-get install devscripts"),
    ("lintian", "apt-get install lintian"),
    ("ninja", "apt-get install ninja-build"),
]
# Tags a throwaway debian/ causes by being one: no bug it closes, a changelog
# entry of the maintainer's own, no upstream changelog to install.
THROWAWAY_TAGS = {"initial-upload-closes-no-bugs", "no-upstream-changelog", "no-homepage-field"}
CONTROL = """Source: subnet-calculators
Section: utils
Priority: optional
Maintainer: A Maintainer <maintainer@unset.invalid>
Build-Depends: debhelper-compat (= 13), cmake, ninja-build, g++, libgtest-dev, python3
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: subnet-calculators
Architecture: any
Depends: ${shlibs:Depends}, ${misc:Depends}
Description: IPv6 and IPv4 subnet calculators for the console
 vantrel works out the subnet of an IPv6 address and prefix length, morlet
 that of an IPv4 address and a mask or prefix length.
"""
COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: subnet-calculators

Files: *
Copyright: 2026 The subnet calculators authors
License: Expat
"""
CHANGELOG = """subnet-calculators ({version}-1) unstable; urgency=medium

  * Packaged from the source release.

 -- A Maintainer <maintainer@unset.invalid>  Tue, 22 Dec 2026 12:00:00 +0000
"""
RULES = "#!/usr/bin/make -f\n%:\n\tdh $@ --buildsystem=cmake\n"
BUILD_FOLDER = os.path.join("build", "distribution-plain")


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def source_tarball(output, commit):
    command = [sys.executable, "tools/release.py", "source", "--output", output, "--commit", commit]
    run(command, cwd=SOURCE, check=True)
    return glob.glob(os.path.join(output, "*.tar.gz"))[0]


def unpacked_release(checks, root):
    """The source tarball of the checkout (its uncommitted changes to tracked files included), unpacked: the
    same bytes when made twice, and nothing but what git holds."""
    commit = run(["git", "stash", "create"], cwd=SOURCE, check=True).stdout.strip() or "HEAD"
    tarball = source_tarball(root, commit)
    again = source_tarball(os.path.join(root, "again"), commit)
    checks.expect("the source tarball made twice", first_difference.between(tarball, again))
    folder = os.path.basename(tarball)[: -len(".tar.gz")]
    with tarfile.open(tarball) as archive:
        held = sorted(m.name[len(folder) + 1 :] for m in archive.getmembers() if not m.isdir())
        archive.extractall(root, filter="tar")
    tracked = sorted(run(["git", "ls-tree", "-r", "--name-only", commit], cwd=SOURCE, check=True).stdout.split())
    checks.expect("the source tarball holds what git holds", None if held == tracked else f"{set(held) ^ set(tracked)}")
    return os.path.join(root, folder)


def dpkg_environment(source):
    """The environment a Debian build of the source folder gives CMake: dpkg-buildflags' flags (which map the
    folder's paths to "."), CPPFLAGS with the compiler's."""
    flags = {
        name: run(["dpkg-buildflags", "--get", name], cwd=source, check=True).stdout.strip()
        for name in ("CXXFLAGS", "CPPFLAGS", "LDFLAGS")
    }
    return dict(os.environ, CXXFLAGS=f"{flags['CXXFLAGS']} {flags['CPPFLAGS']}", LDFLAGS=flags["LDFLAGS"])


def plain_build(source, build, environment):
    """cmake with nothing but the generator; the configure's and the build's problems."""
    for command in (["cmake", "-S", source, "-B", build, "-G", "Ninja"], ["cmake", "--build", build]):
        done = run(command, env=environment)
        if done.returncode:
            return f"{' '.join(command)}: {done.stdout[-2000:]}{done.stderr[-2000:]}"
    return None


# What hardening-check cannot judge here. Control-flow protection: Debian 12's
# flags do not ask for it. Fortify: every call that _FORTIFY_SOURCE could
# check is proven safe when compiled (buffers of known size), or reads into a
# buffer whose size it cannot know (the seam's), so no checked variant is
# called, which hardening-check reports as "only unprotected functions".
HARDENING_NOT_JUDGED = ["--nocfprotection", "--nofortify"]


def hardening_problems(programs):
    problems = []
    for program in programs:
        done = run(["hardening-check", *HARDENING_NOT_JUDGED, program])
        if done.returncode:
            problems.append(done.stdout.strip())
    return problems


def packages_of(build):
    out = os.path.join(build, "packages-compared")
    run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out], cwd=build, check=True)
    return {
        os.path.basename(p): p for p in glob.glob(os.path.join(out, "*")) if p.endswith((".deb", ".rpm", ".tar.gz"))
    }


def throwaway_debian(checks, source):
    debian = os.path.join(source, "debian")
    os.makedirs(os.path.join(debian, "source"))
    version = os.path.basename(source).rsplit("-", 1)[1]
    for name, text in [
        ("control", CONTROL),
        ("copyright", COPYRIGHT),
        ("changelog", CHANGELOG.format(version=version)),
        ("rules", RULES),
    ]:
        with open(os.path.join(debian, name), "w") as out:
            out.write(text)
    os.chmod(os.path.join(debian, "rules"), 0o755)
    environment = dict(os.environ, DEB_BUILD_OPTIONS="nocheck")
    built = run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=source, env=environment)
    checks.expect(
        "a throwaway debian/ builds", f"{built.stdout[-3000:]}{built.stderr[-3000:]}" if built.returncode else None
    )
    if built.returncode:
        return
    deb = glob.glob(os.path.join(os.path.dirname(source), "subnet-calculators_*.deb"))[0]
    lint = run(["lintian", "--pedantic", "--tag-display-limit", "0", deb])
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
    left = [line for line in tags if line.split()[2] not in THROWAWAY_TAGS]
    if lint.returncode not in (0, 1):  # 1: it found an error, which the tags show
        left.append(f"lintian failed: {lint.stderr[-1000:]}")
    checks.expect("the throwaway .deb: lintian --pedantic", left)
    with tempfile.TemporaryDirectory() as root:
        run(["dpkg", "-x", deb, root], check=True)
        programs = [os.path.join(root, "usr", "bin", name) for name in ("vantrel", "morlet")]
        checks.expect("the throwaway .deb's programs: hardening-check", hardening_problems(programs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", default="readelf")
    args = parser.parse_args()
    checks = Results()
    if not checks.has_tools("a distribution's build of the source release", TOOLS):
        return checks.finish()
    with tempfile.TemporaryDirectory() as root:
        source = unpacked_release(checks, root)
        lint = run(["reuse", "lint"], cwd=source)
        checks.expect("reuse lint", lint.stdout[-2000:] if lint.returncode else None)

        # The same folder within each source tree, so that the builds' paths, mapped to ".", are the same.
        build = os.path.join(source, BUILD_FOLDER)
        environment = dpkg_environment(source)
        problem = plain_build(source, build, environment)
        checks.expect("the plain build with dpkg-buildflags' flags", problem)
        if problem:
            return checks.finish()
        suite = run(
            ["ctest", "--test-dir", build, "--output-on-failure", "-j", str(os.cpu_count() or 2)], env=environment
        )
        checks.expect("its whole suite", suite.stdout[-4000:] if suite.returncode else None)
        installed = os.path.join(root, "installed")
        run(["cmake", "--install", build, "--prefix", installed], check=True)
        programs = [os.path.join(installed, "bin", name) for name in ("vantrel", "morlet")]
        linking = [p for program in programs for p in check_linking.problems_of(program, "dynamic", args.readelf)]
        checks.expect("the installed programs: dynamic and position-independent", linking)
        checks.expect("the installed programs: hardening-check", hardening_problems(programs))

        from_git = os.path.join(SOURCE, BUILD_FOLDER)
        shutil.rmtree(from_git, ignore_errors=True)
        problem = plain_build(SOURCE, from_git, dpkg_environment(SOURCE))
        checks.expect("the same build from the git checkout", problem)
        if not problem:
            released, checked_out = packages_of(build), packages_of(from_git)
            differences = [first_difference.between(released[n], checked_out[n]) for n in released if n in checked_out]
            if sorted(released) != sorted(checked_out):
                differences.append(f"packages {sorted(released)} against {sorted(checked_out)}")
            checks.expect("the tarball's build: the git checkout's package bytes", [d for d in differences if d])
        shutil.rmtree(from_git, ignore_errors=True)
        throwaway_debian(checks, source)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
