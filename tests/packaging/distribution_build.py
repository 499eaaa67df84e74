#!/usr/bin/env python3
"""What a distribution's maintainer does with the source release, done here:
the tarball that tools/release.py makes, unpacked where there is no git but
inside another work tree (a packaging repository holds it so).

- reuse lint: every file's licence machine-readable;
- the plain CMake build with the flags of dpkg-buildflags (no preset, no
  option): its whole suite passes with the messages of the tools in French,
  in a network namespace whose loopback is down, and runs no package manager
  that changes the system; the programs it installs are dynamic,
  position-independent and pass hardening-check, beside a user's changelog;
- the fault scripts started with Ctrl+C ignored still see the programs end
  on it (CTest starts every test with its signals at their defaults, so that
  is tried on the scripts themselves);
- as Fedora's %cmake builds it: no build type, Fedora's flags, its options,
  the build tree inside the sources and the package test on; its whole suite
  passes with clang and ninja hidden, the test that needs them skipped;
- its packages have the bytes of the same build from the git checkout;
- a throwaway debian/ of nothing but control, copyright, changelog and the
  README's rules builds a .deb with the nocheck profile, without the tests,
  that lintian --pedantic passes (beyond what a throwaway changelog causes)
  and whose programs pass hardening-check.

Each condition the suite runs under is proven to hold where it runs, and
proven absent where it does not.
"""
import argparse
import glob
import os
import re
import shutil
import signal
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
THROWAWAY_TAGS = {"initial-upload-closes-no-bugs", "no-homepage-field"}
CONTROL = """Source: subnet-calculators
Section: utils
Priority: optional
Maintainer: A Maintainer <maintainer@unset.invalid>
Build-Depends: debhelper-compat (= 13), cmake, ninja-build, g++, libgtest-dev <!nocheck>, python3 <!nocheck>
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
BUILD_FOLDER = os.path.join("build", "distribution-plain")
# Fedora's build of a package: the flags of its redhat-rpm-config (less its
# compiler specs, which only Fedora has) and what its %cmake and %ctest give.
FEDORA_FLAGS = (
    "-O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall -Werror=format-security "
    "-Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong -m64 "
    "-mtune=generic -fasynchronous-unwind-tables -fstack-clash-protection -fcf-protection"
)
FEDORA_LDFLAGS = "-Wl,-z,relro -Wl,--as-needed -Wl,-z,now -flto=auto"
FEDORA_CMAKE = [
    "-DCMAKE_C_FLAGS_RELEASE:STRING=-DNDEBUG",
    "-DCMAKE_CXX_FLAGS_RELEASE:STRING=-DNDEBUG",
    "-DCMAKE_Fortran_FLAGS_RELEASE:STRING=-DNDEBUG",
    "-DCMAKE_VERBOSE_MAKEFILE:BOOL=ON",
    "-DCMAKE_INSTALL_DO_STRIP:BOOL=OFF",
    "-DCMAKE_INSTALL_PREFIX:PATH=/usr",
    "-DINCLUDE_INSTALL_DIR:PATH=/usr/include",
    "-DLIB_INSTALL_DIR:PATH=/usr/lib64",
    "-DSYSCONF_INSTALL_DIR:PATH=/etc",
    "-DSHARE_INSTALL_PREFIX:PATH=/usr/share",
    "-DLIB_SUFFIX=64",
    "-DBUILD_SHARED_LIBS:BOOL=ON",
]
FEDORA_FOLDER = "redhat-linux-build"
# What the test that needs them says when they are hidden.
HIDDEN_TOOLS = {"clang++": "unfinished_configure", "ninja": "unfinished_configure"}
# A French user's messages.
FRENCH = {"LC_ALL": "C.UTF-8", "LANGUAGE": "fr"}
# The package managers' commands, and what dpkg does that changes the system.
PACKAGE_MANAGERS = ("apt-get", "apt", "aptitude", "dpkg")
CHANGES_THE_SYSTEM = {"-i", "--install", "-r", "--remove", "-P", "--purge", "--configure", "--unpack"}
CHANGES_THE_SYSTEM |= {"--add-architecture", "--remove-architecture", "--set-selections", "--clear-selections"}
CHANGES_THE_SYSTEM |= {"--update-avail", "--merge-avail", "--clear-avail", "-A", "--record-avail"}


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def source_tarball(output, commit):
    command = [sys.executable, "tools/release.py", "source", "--output", output, "--commit", commit]
    run(command, cwd=SOURCE, check=True)
    return glob.glob(os.path.join(output, "*.tar.gz"))[0]


def packaging_repository(root):
    """A work tree of another project's, as a distribution's packaging repository is: one committed file."""
    folder = os.path.join(root, "packaging")
    os.makedirs(folder)
    with open(os.path.join(folder, "PKGBUILD"), "w") as recipe:
        recipe.write("pkgname=subnet-calculators\n")
    identity = ["-c", "user.name=A Maintainer", "-c", "user.email=maintainer@unset.invalid"]
    for command in (["init", "-q"], ["add", "PKGBUILD"], [*identity, "commit", "-q", "-m", "recipe"]):
        run(["git", *command], cwd=folder, check=True)
    return folder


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


def plain_build(source, build, environment, *settings):
    """cmake with nothing but what a distribution's tools give; the configure's and the build's problems."""
    for command in (["cmake", "-S", source, "-B", build, *settings], ["cmake", "--build", build, "-j", JOBS]):
        done = run(command, env=environment)
        if done.returncode:
            return f"{' '.join(command)}: {done.stdout[-2000:]}{done.stderr[-2000:]}"
    return None


JOBS = str(os.cpu_count() or 2)


def whole_suite(build, environment, prefix=()):
    """ctest of the tree, as a distribution's check step runs it."""
    command = [*prefix, "ctest", "--test-dir", build, "--output-on-failure", "--force-new-ctest-process", "-j", JOBS]
    return run(command, env=environment)


def suite_problem(done):
    return f"{done.stdout[-4000:]}{done.stderr[-1000:]}" if done.returncode else None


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


# The conditions a run is made under, each with its proof: a problem, or None once it holds.


def french_problem(environment):
    """The tools speak French: readelf's help is not the C locale's."""
    english = run(["readelf", "--help"], env=dict(os.environ, LC_ALL="C")).stdout
    said = run(["readelf", "--help"], env=environment).stdout
    return None if said and said != english else "readelf speaks as in the C locale"


def network_namespace():
    """The prefix that runs a command in a network namespace of its own, whose loopback is down; None where
    this system makes none."""
    prefix = ["unshare", "--net"] if os.geteuid() == 0 else ["unshare", "--map-current-user", "--net"]
    if not shutil.which("unshare") or run([*prefix, "true"]).returncode:
        return None
    return prefix


LOOPBACK_PROBE = """
import socket, sys
with socket.socket() as server, socket.socket() as client:
    try:
        server.bind(("127.0.0.1", 0)); server.listen(1); client.connect(server.getsockname())
    except OSError:
        sys.exit(0)
sys.exit(1)
"""


def loopback_down_problem(prefix):
    done = run([*prefix, sys.executable, "-c", LOOPBACK_PROBE])
    return None if done.returncode == 0 else "a connection on the loopback was made"


def package_manager_watch(folder, log):
    """A folder for the front of PATH whose package managers write down each run: apt's refuse, dpkg then
    does what it was asked (the package test unpacks its .deb with it)."""
    os.makedirs(folder)
    for name in PACKAGE_MANAGERS:
        real = shutil.which(name)
        then = f'exec {real} "$@"' if name == "dpkg" and real else "exit 100"
        with open(os.path.join(folder, name), "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "{name} $*" >> "{log}"\n{then}\n')
        os.chmod(os.path.join(folder, name), 0o755)
    return folder


def package_manager_runs(log):
    """The runs written down that use the package manager or change the system's packages."""
    if not os.path.exists(log):
        return []
    with open(log) as runs:
        lines = runs.read().splitlines()
    return [line for line in lines if line.split()[0] != "dpkg" or CHANGES_THE_SYSTEM & set(line.split()[1:])]


def watch_problem(environment, log):
    """The watch sees a run of apt-get made through PATH."""
    before = len(package_manager_runs(log))
    run(["apt-get", "--version"], env=environment)
    return None if len(package_manager_runs(log)) > before else "a run of apt-get went unseen"


def ignoring_ctrl_c():
    signal.signal(signal.SIGINT, signal.SIG_IGN)


SIGINT_PROBE = "import signal, sys; sys.exit(0 if signal.getsignal(signal.SIGINT) == signal.SIG_IGN else 1)"


def ctrl_c_ignored_problem(preexec_fn):
    done = subprocess.run([sys.executable, "-c", SIGINT_PROBE], preexec_fn=preexec_fn)
    return None if done.returncode == 0 else "Ctrl+C is not ignored"


def hidden_path(folder, hidden):
    """A PATH of every command of this one but those hidden."""
    os.makedirs(folder)
    for directory in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            if name not in hidden and not os.path.lexists(os.path.join(folder, name)):
                os.symlink(os.path.join(directory, name), os.path.join(folder, name))
    return folder


def hidden_problem(path):
    found = [tool for tool in HIDDEN_TOOLS if shutil.which(tool, path=path)]
    return f"{', '.join(found)} found" if found else None


def proven(checks, what, problem, without):
    """A condition's proof: it holds where the run is made, and fails where the condition is absent."""
    checks.expect(f"{what}: holds", problem)
    checks.expect(f"{what}: its proof fails without it", None if without else "the proof passes all the same")


def enclosing_problem(folder):
    """The folder lies inside another project's work tree."""
    top = run(["git", "rev-parse", "--show-toplevel"], cwd=folder).stdout.strip()
    return None if top and not os.path.samefile(top, folder) else "not inside another work tree"


def debian_build(checks, root, source):
    """The plain build with dpkg-buildflags' flags, and its whole suite in French, with the loopback down and
    the package managers watched; the build tree, or None when it does not build."""
    build = os.path.join(source, BUILD_FOLDER)
    environment = dpkg_environment(source)
    problem = plain_build(source, build, environment, "-G", "Ninja")
    checks.expect("the plain build with dpkg-buildflags' flags", problem)
    if problem:
        return None
    log = os.path.join(root, "package-managers.log")
    watch = package_manager_watch(os.path.join(root, "watch"), log)
    suite_environment = dict(environment, **FRENCH, PATH=watch + os.pathsep + environment["PATH"])
    proven(checks, "the tools speak French", french_problem(suite_environment), french_problem(environment))
    proven(
        checks, "the package managers watched", watch_problem(suite_environment, log), watch_problem(environment, log)
    )
    prefix = network_namespace()
    if prefix:
        proven(checks, "the loopback down", loopback_down_problem(prefix), loopback_down_problem([]))
    else:
        checks.skip("the suite with the loopback down", "this system makes no network namespace")
    os.remove(log)  # what the watch's own proof wrote down
    suite = whole_suite(build, suite_environment, prefix or ())
    checks.expect("its whole suite, in French, with the loopback down", suite_problem(suite))
    checks.expect("no package manager run by the suite", package_manager_runs(log))
    return build


def installed(checks, root, build, readelf):
    """cmake --install: dynamic, position-independent, hardened programs, and a changelog a user reads."""
    folder = os.path.join(root, "installed")
    run(["cmake", "--install", build, "--prefix", folder], check=True)
    programs = [os.path.join(folder, "bin", name) for name in ("vantrel", "morlet")]
    linking = [p for program in programs for p in check_linking.problems_of(program, "dynamic", readelf)]
    checks.expect("the installed programs: dynamic and position-independent", linking)
    checks.expect("the installed programs: hardening-check", hardening_problems(programs))
    changelog = os.path.join(folder, "share", "doc", "subnet-calculators", "changelog")
    said = ""
    if os.path.exists(changelog):
        with open(changelog, encoding="utf-8") as text:
            said = text.read()
    release = re.search(r"^\d+\.\d+\.\d+, \d+ [A-Z][a-z]{2} \d{4}\n  \* \S", said, re.MULTILINE)
    problem = None if release else said[:300] or "none installed"
    checks.expect("the installed changelog: each release's version, date and items", problem)


def ctrl_c_ignored(checks, source, build):
    """The fault scripts' Ctrl+C runs, the scripts started with Ctrl+C ignored."""
    proven(checks, "Ctrl+C ignored", ctrl_c_ignored_problem(ignoring_ctrl_c), ctrl_c_ignored_problem(None))
    for program, folder in (("vantrel", "ipv6"), ("morlet", "ipv4")):
        command = [sys.executable, "-m", "tests.e2e.faults", program, "--program", os.path.join(build, folder, program)]
        command += ["--build-kind", "dynamic", "--runs", "interrupt"]
        environment = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        done = run(command, cwd=source, env=environment, preexec_fn=ignoring_ctrl_c)
        ended = done.returncode == 0 and "1 passed, 0 failed" in done.stdout
        checks.expect(f"{program} ends on Ctrl+C, its script started with it ignored", None if ended else done.stdout)


def test_results(said):
    """Each test's result as ctest printed it: {name: Passed, Failed, Skipped, ...}."""
    return dict(re.findall(r"Test +#\d+: (\S+) \.+\s*(?:\*\*\*)?(\w+)", said))


def fedora_build(checks, root, source):
    """As Fedora's %cmake builds it, and its whole suite as %ctest runs it, with clang and ninja hidden."""
    build = os.path.join(source, FEDORA_FOLDER)
    flags = dict(os.environ, CFLAGS=FEDORA_FLAGS, CXXFLAGS=FEDORA_FLAGS, LDFLAGS=FEDORA_LDFLAGS)
    problem = plain_build(source, build, flags, *FEDORA_CMAKE)
    checks.expect("as Fedora's %cmake builds it", problem)
    if problem:
        return
    hidden = hidden_path(os.path.join(root, "hidden"), HIDDEN_TOOLS)
    proven(checks, "clang and ninja hidden", hidden_problem(hidden), hidden_problem(os.environ["PATH"]))
    # A maintainer's check step: no flags in its environment, and no tool required that the build lacks.
    left_out = ("CFLAGS", "CXXFLAGS", "LDFLAGS", "REQUIRE_TEST_TOOLS")
    environment = dict({n: v for n, v in os.environ.items() if n not in left_out}, PATH=hidden)
    done = whole_suite(build, environment)
    checks.expect("as Fedora builds it: its whole suite, clang and ninja hidden", suite_problem(done))
    results = test_results(done.stdout)
    for test, want in [*((name, "Skipped") for name in set(HIDDEN_TOOLS.values())), ("packages", "Passed")]:
        got = results.get(test, "not run")
        checks.expect(f"as Fedora builds it: {test} {want.lower()}", None if got == want else got)


def readme_rules():
    """The debian/rules the README gives a distribution."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    section = text[text.index("\n### A distribution's build\n") :]
    return re.search(r"\n```make\n(.*?)```\n", section, re.S).group(1)


def tests_off_problem(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        off = "\nBUILD_TESTING:BOOL=OFF\n" in cache.read()
    return None if off else "configured with its tests"


def throwaway_debian(checks, source, plain):
    debian = os.path.join(source, "debian")
    os.makedirs(os.path.join(debian, "source"))
    version = os.path.basename(source).rsplit("-", 1)[1]
    for name, text in [
        ("control", CONTROL),
        ("copyright", COPYRIGHT),
        ("changelog", CHANGELOG.format(version=version)),
        ("rules", readme_rules()),
    ]:
        with open(os.path.join(debian, name), "w") as out:
            out.write(text)
    os.chmod(os.path.join(debian, "rules"), 0o755)
    environment = dict(os.environ, DEB_BUILD_OPTIONS="nocheck")
    built = run(["dpkg-buildpackage", "-us", "-uc", "-b", "-Pnocheck"], cwd=source, env=environment)
    checks.expect(
        "a throwaway debian/ builds", f"{built.stdout[-3000:]}{built.stderr[-3000:]}" if built.returncode else None
    )
    if built.returncode:
        return
    trees = glob.glob(os.path.join(source, "obj-*"))
    proven(checks, "the nocheck profile's build without tests", tests_off_problem(trees[0]), tests_off_problem(plain))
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


def same_as_from_git(checks, build):
    """The same build from the git checkout makes packages of the same bytes."""
    from_git = os.path.join(SOURCE, BUILD_FOLDER)
    shutil.rmtree(from_git, ignore_errors=True)
    problem = plain_build(SOURCE, from_git, dpkg_environment(SOURCE), "-G", "Ninja")
    checks.expect("the same build from the git checkout", problem)
    if not problem:
        released, checked_out = packages_of(build), packages_of(from_git)
        differences = [first_difference.between(released[n], checked_out[n]) for n in released if n in checked_out]
        if sorted(released) != sorted(checked_out):
            differences.append(f"packages {sorted(released)} against {sorted(checked_out)}")
        checks.expect("the tarball's build: the git checkout's package bytes", [d for d in differences if d])
    shutil.rmtree(from_git, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readelf", default="readelf")
    args = parser.parse_args()
    checks = Results()
    if not checks.has_tools("a distribution's build of the source release", TOOLS):
        return checks.finish()
    with tempfile.TemporaryDirectory() as root:
        source = unpacked_release(checks, packaging_repository(root))
        proven(checks, "inside another work tree", enclosing_problem(source), enclosing_problem(SOURCE))
        # reuse takes a work tree's top for the project's: the enclosing one here, unless told.
        lint = run(["reuse", "--root", ".", "lint"], cwd=source)
        checks.expect("reuse lint", lint.stdout[-2000:] if lint.returncode else None)
        # The same folder within each source tree, so that the builds' paths, mapped to ".", are the same.
        build = debian_build(checks, root, source)
        if build is None:
            return checks.finish()
        installed(checks, root, build, args.readelf)
        ctrl_c_ignored(checks, source, build)
        fedora_build(checks, root, source)
        same_as_from_git(checks, build)
        throwaway_debian(checks, source, build)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
