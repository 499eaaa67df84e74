#!/usr/bin/env python3
"""Builds the release packages of one build tree, installs them into temporary
places and runs a session against each installed program; then builds the
same sources again in a fresh clone in another folder and requires packages
with the same bytes, showing the first difference when they are not.

linux:   the .deb (unpacked with dpkg -x), linted by lintian, its manual
         pages rendered without warnings and its copyright file naming the
         licence; the .tar.gz (unpacked as the README says); the .rpm, linted
         by rpmlint with the project's settings, installed into a scratch
         root and verified; what cmake --install puts in place. The programs
         run under qemu-user for another processor.
windows: the ZIP, whose README.txt and LICENSE.txt have CR LF line ends and
         whose executables import no DLL beyond Windows's own and carry their
         version information; the MSI, installed, run through PATH and
         removed under Wine.
web:     the ZIP of the two pages, each one file of at most 1 MiB, with
         README.txt and LICENSE.txt (the pages' sessions are the browser
         test's).
All:     the programs in every package linked and hardened as check_linking
         requires of the build's own; SHA256SUMS beside the packages names
         every package and passes sha256sum -c; packing refuses what is no
         release.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

from tests.e2e import morlet_cases, vantrel_cases
from tests.e2e.e2e import check
from tests.harness import Results, command_for, wine_path
from tests.packaging import check_linking, first_difference

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

PACKAGES = (".deb", ".rpm", ".tar.gz", ".zip", ".msi")
WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "wsock32.dll"}
WINDOWS_FILES = ["LICENSE.txt", "README.txt", "THIRD-PARTY-NOTICES.txt", "morlet.exe", "vantrel.exe"]
INSTALLED_FOLDER = "C:\\Program Files\\subnet-calculators\\"
# What cmake --install puts below its prefix (no licence, which a distribution places itself), and the .tar.gz.
PLAIN_INSTALL = ["bin/morlet", "bin/vantrel", "share/man/man1/morlet.1.gz", "share/man/man1/vantrel.1.gz"]
PLAIN_INSTALL += ["share/doc/subnet-calculators/AUTHORS", "share/doc/subnet-calculators/changelog"]
PLAIN_INSTALL.sort()
TAR_CONTENTS = sorted(PLAIN_INSTALL + ["share/doc/subnet-calculators/LICENSE"])
RPM_LICENCE = "/usr/share/licenses/subnet-calculators/LICENSE"
# What a self-contained program carries of others' code is named beside the licence (a dynamic one's is not).
NOTICES = "share/doc/subnet-calculators/THIRD-PARTY-NOTICES"
RPM_NOTICES = "/usr/share/licenses/subnet-calculators/THIRD-PARTY-NOTICES"


def notices_problem(build, path, name="THIRD-PARTY-NOTICES"):
    """How the packaged notices differ from the build's, or ''."""
    with open(os.path.join(build, "third-party", name), "rb") as made:
        want = made.read()
    if not os.path.exists(path):
        return "none in the package"
    with open(path, "rb") as packaged:
        return "" if packaged.read() == want else "not the build's notices"


# What each platform's packages are made, read and checked with.
COMMON_TOOLS = [("sha256sum", "apt-get install coreutils")]
TOOLS_OF = {
    "linux": COMMON_TOOLS
    + [
        ("dpkg", "apt-get install dpkg"),
        ("lintian", "apt-get install lintian"),
        ("man", "apt-get install man-db"),
        ("rpmbuild", "apt-get install rpm"),
        ("rpmlint", "apt-get install rpmlint"),
    ],
    "windows": COMMON_TOOLS
    + [
        ("wixl", "apt-get install wixl"),
        ("msibuild", "apt-get install msitools"),
        ("faketime", "apt-get install faketime"),
    ],
    "web": COMMON_TOOLS,
}


def packages_in(folder):
    return [name for name in os.listdir(folder) if name.endswith(PACKAGES)]


def pack(build, out, environment=None):
    """cpack of the build into out, in the environment given: what it printed, stdout and stderr together."""
    done = subprocess.run(
        ["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
        cwd=build,
        env=environment,
        capture_output=True,
        text=True,
    )
    if done.returncode:
        raise RuntimeError(f"cpack failed: {(done.stdout + done.stderr)[-2000:]}")
    return done.stdout + done.stderr


def make_packages(build):
    out = os.path.join(build, "packages")
    shutil.rmtree(out, ignore_errors=True)
    pack(build, out)
    return out


def refuses_what_no_release_is(checks, build, executables=True):
    """Packing fails, leaving no package, for flags without optimisation or unstripped programs."""
    unreleased = [("flags without -O", "CPACK_BUILT_FLAGS=-g")]
    if executables:
        unreleased.append(("programs not stripped", "CPACK_STRIP_FILES=OFF"))
    for what, setting in unreleased:
        with tempfile.TemporaryDirectory() as out:
            command = ["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-D", setting, "-B", out]
            done = subprocess.run(command, cwd=build, capture_output=True, text=True)
            made = packages_in(out)
            checks.expect(
                f"packing refused for {what}",
                "" if done.returncode != 0 and not made else f"exit code {done.returncode}, made {made}",
            )


def case_named(cases, name):
    return next(case for case in cases if case.name == name)


def hardened(checks, where, programs, tools):
    """Each program as the package holds it, linked and hardened as the build's own are."""
    for program in programs:
        problems = check_linking.problems_of(
            program, tools.linked, tools.readelf, tools.objdump, tools.oldest_c_library
        )
        checks.expect(f"{where}: {os.path.basename(program)} hardened", "; ".join(problems))


def sessions(checks, where, vantrel, morlet, emulator="", commands=None, tools=None):
    """A session of each program, started from its path, or by the commands given for each; the programs'
    headers, when the tools that read them are given."""
    if tools:
        hardened(checks, where, (vantrel, morlet), tools)
    commands = commands or {"vantrel": command_for(vantrel, emulator), "morlet": command_for(morlet, emulator)}
    vantrel_case = case_named(vantrel_cases.cases(os.path.basename(vantrel)), "documentation address /64")
    morlet_case = case_named(morlet_cases.cases(os.path.basename(morlet)), "several passes")
    checks.expect(f"{where}: vantrel session", check(commands["vantrel"], vantrel_case))
    checks.expect(f"{where}: morlet session", check(commands["morlet"], morlet_case))


def checksums(checks, packages):
    done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=packages, capture_output=True, text=True)
    listed = len(done.stdout.splitlines())
    made = len(packages_in(packages))
    checks.expect(
        "sha256sum -c SHA256SUMS",
        (done.stdout + done.stderr).strip()
        if done.returncode
        else ("" if listed == made else f"{listed} packages listed, {made} made"),
    )


def in_git(folder):
    if not shutil.which("git"):
        return False
    done = subprocess.run(["git", "-C", folder, "rev-parse", "--show-toplevel"], capture_output=True, text=True)
    return done.returncode == 0 and os.path.samefile(done.stdout.strip(), folder)


def not_sources(folder, names):
    """What a copy of the tree leaves out: every build tree, wherever it lies (a distribution's is inside the
    sources: Debian's obj-<triplet>, Fedora's redhat-linux-build), the build folder at its top (cmake/build/ is
    sources), the page tools npm installed, Python's byte code."""
    left_out = {"node_modules", "__pycache__"} | ({"build"} if os.path.samefile(folder, SOURCE) else set())
    return [name for name in names if name in left_out or os.path.isfile(os.path.join(folder, name, "CMakeCache.txt"))]


def same_sources_elsewhere(folder):
    """A clone of the source tree at the same commit, with its uncommitted changes; outside git (a source
    tarball unpacked), a copy of the tree without its build trees and installed page tools."""
    if not in_git(SOURCE):
        shutil.copytree(SOURCE, folder, ignore=not_sources, symlinks=True, dirs_exist_ok=True)
        return
    subprocess.run(["git", "clone", "-q", "--no-hardlinks", SOURCE, folder], check=True)
    diff = subprocess.run(["git", "diff", "HEAD", "--binary"], cwd=SOURCE, capture_output=True, check=True).stdout
    if diff:
        subprocess.run(["git", "apply", "--whitespace=nowarn"], cwd=folder, input=diff, check=True)
    untracked = subprocess.run(
        ["git", "ls-files", "-z", "--others", "--exclude-standard"], cwd=SOURCE, capture_output=True, check=True
    ).stdout.split(b"\0")
    for name in filter(None, (n.decode() for n in untracked)):
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        shutil.copy2(os.path.join(SOURCE, name), os.path.join(folder, name))


def environment_elsewhere(clone):
    """The build environment as a distribution's tools would give it in the clone: flags that name the source
    folder (dpkg-buildflags maps it to "." for reproducible paths) name the clone instead."""
    flags = ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")
    return {name: value.replace(SOURCE, clone) if name in flags else value for name, value in os.environ.items()}


# The cache entries that are a configure's settings: given on its command line (with a type or without one),
# or the defaults it wrote; the rest is CMake's own bookkeeping and what the configure found out.
SETTING_TYPES = ("BOOL", "STRING", "PATH", "FILEPATH", "UNINITIALIZED")
CACHE_ENTRY = re.compile(r"^([A-Za-z0-9_.+-]+):([A-Z]+)=(.*)$", re.MULTILINE)


def cache_settings(build):
    """The build tree's settings, as its cache holds them: {name: (type, value)}."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        entries = CACHE_ENTRY.findall(cache.read())
    return {name: (kind, value) for name, kind, value in entries if kind in SETTING_TYPES}


def settings_elsewhere(build, clone, build_again):
    """The build tree's settings for the same configure in the clone, each path of the sources or of the tree
    made the clone's. The flags a distribution's environment gave the first configure are among them, so the
    second build has them whatever its own environment (rpm's %check exports none)."""
    settings = cache_settings(build)
    for name, (kind, value) in settings.items():
        settings[name] = (kind, moved(moved(value, build, build_again), SOURCE, clone))
    flags = [settings.get(n, ("", ""))[1] for n in ("CMAKE_CXX_FLAGS", compile_flags_of(settings))]
    # Debug information names the folders it was built in: flags that ask for it and map no folder (Fedora's)
    # give the same bytes only in the same folder, so the clone's folders are given the first build's names.
    if re.search(r"(^|\s)-g", " ".join(flags)) and "prefix-map=" not in " ".join(flags):
        kind, value = settings.get("CMAKE_CXX_FLAGS", ("STRING", ""))
        # The more particular map last, which the compiler tries first.
        mapped = f"{value} -ffile-prefix-map={clone}={SOURCE} -ffile-prefix-map={build_again}={build}"
        settings["CMAKE_CXX_FLAGS"] = (kind, mapped.strip())
    return [f"-D{n}={v}" if k == "UNINITIALIZED" else f"-D{n}:{k}={v}" for n, (k, v) in settings.items()]


def moved(value, folder, elsewhere):
    """A setting's value with each path in the folder (the folder itself or below it) in the other instead."""
    return re.sub(re.escape(folder) + r"(?=$|[/=\s;])", lambda _: elsewhere, value)


def compile_flags_of(settings):
    """The name of the build type's own flags."""
    return "CMAKE_CXX_FLAGS_" + settings.get("CMAKE_BUILD_TYPE", ("", ""))[1].upper()


def build_elsewhere(configured, clone):
    """Configures and builds the clone as the tree was configured, without tests, as a packager does; its
    build folder, at the same place within the clone where the tree's lies within the sources."""
    if configured.preset:
        build = os.path.join(clone, "build", configured.preset)
        configure = ["cmake", "--preset", configured.preset]
    else:
        inside = os.path.relpath(configured.build, SOURCE)
        build = os.path.join(clone, inside if not inside.startswith("..") else os.path.join("build", "by-hand"))
        configure = ["cmake", "-S", clone, "-B", build, "-G", configured.generator]
        configure += settings_elsewhere(configured.build, clone, build)
    environment = environment_elsewhere(clone)
    subprocess.run(
        configure + ["-DBUILD_TESTING=OFF"], cwd=clone, check=True, stdout=subprocess.DEVNULL, env=environment
    )
    subprocess.run(["cmake", "--build", build], check=True, stdout=subprocess.DEVNULL, env=environment)
    return build


def reproducible(checks, configured, packages):
    """Builds the packages again in another folder and compares them byte for byte."""
    with tempfile.TemporaryDirectory() as root:
        clone = os.path.join(root, "elsewhere", "subnet-calculators")
        same_sources_elsewhere(clone)
        sources = set(files_under(clone))
        build = build_elsewhere(configured, clone)
        inside = os.path.relpath(build, clone) + os.sep
        written = [name for name in files_under(clone) if name not in sources and not name.startswith(inside)]
        checks.expect("a build writes nothing into the sources", written)
        again = make_packages(build)
        names = sorted(os.listdir(packages))
        for name in [n for n in names if os.path.isfile(os.path.join(packages, n))]:
            other = os.path.join(again, name)
            problem = (
                first_difference.between(os.path.join(packages, name), other)
                if os.path.exists(other)
                else "missing from the second build"
            )
            checks.expect(f"{name} is the same in a second build elsewhere", problem)


def files_under(root):
    return sorted(
        os.path.relpath(os.path.join(folder, name), root) for folder, _, files in os.walk(root) for name in files
    )


def deb_package(checks, deb, emulator, tools):
    """Unpacked: the sessions, the manual pages, the copyright file; and lintian's verdict."""
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg", "-x", deb, root], check=True)
        programs = (os.path.join(root, "usr/bin/vantrel"), os.path.join(root, "usr/bin/morlet"))
        sessions(checks, ".deb", *programs, emulator, tools=tools)
        for page in ("vantrel", "morlet"):
            path = os.path.join(root, f"usr/share/man/man1/{page}.1.gz")
            done = subprocess.run(
                ["man", "--warnings", "-l", path], capture_output=True, env=dict(os.environ, MANWIDTH="80")
            )
            problem = done.stderr.decode() or (f"exit code {done.returncode}" if done.returncode else "")
            checks.expect(f"manual page {page}.1 renders", problem or ("empty" if b"NAME" not in done.stdout else ""))
        with open(os.path.join(root, "usr/share/doc/subnet-calculators/copyright"), encoding="utf-8") as copyright:
            text = copyright.read()
        checks.expect(
            ".deb: the copyright file names the MIT licence",
            "" if "License: Expat" in text and "Permission is hereby granted" in text else text[:200],
        )
        if tools.notices:
            checks.expect(".deb: the notices", notices_problem(tools.build, os.path.join(root, "usr", NOTICES)))
    lint = subprocess.run(["lintian", "--fail-on", "error,warning", deb], capture_output=True, text=True)
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:")]
    checks.expect(
        "lintian finds no error or warning", "; ".join(tags) or (lint.stderr.strip() if lint.returncode else "")
    )


def tar_package(checks, archive, emulator, tools):
    """Unpacked as the README says, with a folder for /usr/local: the programs, their pages, the licence."""
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["tar", "-xzf", archive, "--strip-components=1", "-C", prefix], check=True)
        want = sorted(TAR_CONTENTS + ([NOTICES] if tools.notices else []))
        checks.expect(".tar.gz contents", "" if files_under(prefix) == want else f"{files_under(prefix)}")
        if tools.notices:
            checks.expect(".tar.gz: the notices", notices_problem(tools.build, os.path.join(prefix, NOTICES)))
        programs = (os.path.join(prefix, "bin/vantrel"), os.path.join(prefix, "bin/morlet"))
        sessions(checks, ".tar.gz", *programs, emulator, tools=tools)


def rpm_query(rpm, *query):
    return subprocess.run(["rpm", "-qp", *query, rpm], capture_output=True, text=True, check=True).stdout


def rpm_package(checks, rpm, emulator, tools):
    """rpm's name, licence marking, changelog and owned folders; rpmlint with the project's settings; then
    installed into a scratch root, verified, and its programs run."""
    architecture = rpm_query(rpm, "--qf", "%{ARCH}")
    checks.expect(
        ".rpm file name", "" if os.path.basename(rpm) == f"subnet-calculators-1.0.0-1.{architecture}.rpm" else rpm
    )
    licences = [RPM_LICENCE] + ([RPM_NOTICES] if tools.notices else [])
    checks.expect(".rpm licence marked", "" if rpm_query(rpm, "-L").split() == licences else rpm_query(rpm, "-L"))
    changelog = rpm_query(rpm, "--changelog")
    checks.expect(".rpm changelog", "" if changelog.startswith("* ") and " - 1.0.0-1\n- " in changelog else changelog)
    folders = [
        line.split()[1]
        for line in rpm_query(rpm, "--qf", "[%{FILEMODES:perms} %{FILENAMES}\n]").splitlines()
        if line.startswith("d")
    ]
    checks.expect(".rpm owns only its own folder", "" if folders == [os.path.dirname(RPM_LICENCE)] else f"{folders}")
    settings = os.path.join(SOURCE, "docs", "rpm", "rpmlint.toml")
    lint = subprocess.run(["rpmlint", "-c", settings, rpm], capture_output=True, text=True)
    findings = [line for line in lint.stdout.splitlines() if ": E: " in line or ": W: " in line]
    checks.expect("rpmlint finds nothing", "; ".join(findings) or (lint.stderr.strip() if lint.returncode else ""))
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["rpm", "--root", root, "--initdb"], check=True)
        install = subprocess.run(
            ["rpm", "--root", root, "-i", "--nodeps", "--ignorearch", rpm], capture_output=True, text=True
        )
        checks.expect(".rpm installs", install.stderr.strip() if install.returncode else "")
        if tools.notices:
            checks.expect(".rpm: the notices", notices_problem(tools.build, os.path.join(root, RPM_NOTICES[1:])))
        # The files as the package put them; the libraries a dynamic build needs are no part of the scratch root.
        verify = subprocess.run(
            ["rpm", "--root", root, "-V", "--nodeps", "subnet-calculators"], capture_output=True, text=True
        )
        checks.expect("rpm -V", (verify.stdout + verify.stderr).strip() if verify.returncode or verify.stdout else "")
        programs = (os.path.join(root, "usr/bin/vantrel"), os.path.join(root, "usr/bin/morlet"))
        sessions(checks, ".rpm", *programs, emulator, tools=tools)


def plain_install(checks, build):
    """What cmake --install puts in place: no file meant for one distribution's package."""
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        checks.expect("cmake --install", "" if files_under(prefix) == PLAIN_INSTALL else f"{files_under(prefix)}")


def linux(checks, build, configured, emulator):
    packages = make_packages(build)
    deb_package(checks, glob.glob(os.path.join(packages, "*.deb"))[0], emulator, configured)
    tar_package(checks, glob.glob(os.path.join(packages, "*.tar.gz"))[0], emulator, configured)
    rpm_package(checks, glob.glob(os.path.join(packages, "*.rpm"))[0], emulator, configured)
    plain_install(checks, build)
    checksums(checks, packages)
    refuses_what_no_release_is(checks, build)
    reproducible(checks, configured, packages)


def zip_package(checks, archive, emulator, tools):
    """Unpacked: its four files, CR LF texts, Windows's own DLLs only, version information, the sessions."""
    with tempfile.TemporaryDirectory() as root:
        with zipfile.ZipFile(archive) as package:
            names = sorted(n.split("/", 1)[1] for n in package.namelist())
            package.extractall(root)
        checks.expect("ZIP contents", "" if names == WINDOWS_FILES else f"{names}")
        top = glob.glob(os.path.join(root, "*"))[0]
        notices = os.path.join(top, "THIRD-PARTY-NOTICES.txt")
        checks.expect("ZIP: the notices", notices_problem(tools.build, notices, "THIRD-PARTY-NOTICES.txt"))
        for text_name in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
            with open(os.path.join(top, text_name), "rb") as text_file:
                text = text_file.read()
            checks.expect(
                f"{text_name} has CR LF line ends", "" if text.count(b"\n") == text.count(b"\r\n") > 0 else "LF"
            )
        for program, description in (("vantrel", "IPv6 subnet calculator"), ("morlet", "IPv4 subnet calculator")):
            executable = os.path.join(top, f"{program}.exe")
            extra = check_linking.imported_dlls(tools.objdump, executable) - WINDOWS_DLLS
            checks.expect(f"{program}.exe imports only Windows DLLs", ", ".join(sorted(extra)))
            with open(executable, "rb") as image:
                data = image.read()
            expected = (
                "FileDescription",
                description,
                "ProductName",
                "OriginalFilename",
                f"{program}.exe",
                "1.0.0",
                "LegalCopyright",
                "The subnet calculators authors",
            )
            missing = [s for s in expected if s.encode("utf-16-le") not in data]
            checks.expect(f"{program}.exe version information", ", ".join(missing))
        programs = (os.path.join(top, "vantrel.exe"), os.path.join(top, "morlet.exe"))
        sessions(checks, "ZIP", *programs, emulator, tools=tools)


def system_path(wine):
    """The system PATH as Wine's registry holds it."""
    key = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
    query = subprocess.run(wine + ["reg", "query", key, "/v", "PATH"], capture_output=True, text=True)
    return query.stdout.split("REG_EXPAND_SZ", 1)[-1].strip().split(";")


def msi_package(checks, msi, emulator, tools):
    """Installed silently under Wine in a prefix of its own: the files under Program Files, the folder on the
    system PATH, both programs found there by cmd; removed: no file and no PATH entry left."""
    with tempfile.TemporaryDirectory() as prefix:
        os.environ["WINEPREFIX"] = prefix
        try:
            subprocess.run([emulator, "--prepare"], check=True)
            folder = os.path.join(prefix, "drive_c", "Program Files", "subnet-calculators")
            windows_path = wine_path(msi)
            install = subprocess.run([emulator, "msiexec", "/i", windows_path, "/qn"], capture_output=True)
            checks.expect("MSI installs", f"exit code {install.returncode}" if install.returncode else "")
            installed = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
            checks.expect("MSI installs the files", "" if installed == WINDOWS_FILES else f"{installed}")
            checks.expect(
                "MSI puts the folder on PATH", "" if INSTALLED_FOLDER in system_path([emulator]) else "not on it"
            )
            on_path = {program: [emulator, "cmd", "/c", program] for program in ("vantrel", "morlet")}
            sessions(checks, "MSI, through PATH", "vantrel", "morlet", commands=on_path)
            hardened(checks, "MSI", [os.path.join(folder, f"{program}.exe") for program in on_path], tools)
            removal = subprocess.run([emulator, "msiexec", "/x", windows_path, "/qn"], capture_output=True)
            checks.expect("MSI removes itself", f"exit code {removal.returncode}" if removal.returncode else "")
            checks.expect("MSI leaves no file", f"{os.listdir(folder)}" if os.path.exists(folder) else "")
            checks.expect(
                "MSI leaves no PATH entry", "still on it" if INSTALLED_FOLDER in system_path([emulator]) else ""
            )
        finally:
            subprocess.run([emulator, "--stop"], check=False)
            del os.environ["WINEPREFIX"]


def windows(checks, build, configured, emulator):
    packages = make_packages(build)
    zip_package(checks, glob.glob(os.path.join(packages, "*.zip"))[0], emulator, configured)
    msi_package(checks, glob.glob(os.path.join(packages, "*.msi"))[0], emulator, configured)
    checksums(checks, packages)
    refuses_what_no_release_is(checks, build)
    reproducible(checks, configured, packages)


SITE_FILES = ["THIRD-PARTY-NOTICES.txt", "apple-touch-icon.png", "icon-192.png", "icon-512.png", "icon.svg"]
SITE_FILES += ["index.html"]
SITE_FILES += ["manifest.webmanifest", "morlet.html", "service-worker.js", "vantrel.html"]
WEB_FILES = ["LICENSE.txt", "README.txt", "THIRD-PARTY-NOTICES.txt", "morlet.html", "vantrel.html"]
WEB_FILES = sorted(WEB_FILES + [f"site/{n}" for n in SITE_FILES])
PAGE_SIZE_LIMIT = 1024 * 1024


def web(checks, build, configured, emulator):
    del emulator
    packages = make_packages(build)
    archive = glob.glob(os.path.join(packages, "*.zip"))[0]
    checks.expect("web ZIP name", "" if os.path.basename(archive) == "subnet-calculators-1.0.0-web.zip" else archive)
    with zipfile.ZipFile(archive) as package:
        names = [n for n in package.namelist() if not n.endswith("/")]
        members = {n.split("/", 1)[1]: package.getinfo(n).file_size for n in names}
    checks.expect("web ZIP contents", "" if sorted(members) == WEB_FILES else f"{sorted(members)}")
    with tempfile.TemporaryDirectory() as root:
        with zipfile.ZipFile(archive) as package:
            package.extractall(root)
        top = glob.glob(os.path.join(root, "*"))[0]
        for place in ("THIRD-PARTY-NOTICES.txt", "site/THIRD-PARTY-NOTICES.txt"):
            found = notices_problem(build, os.path.join(top, place), "THIRD-PARTY-NOTICES.txt")
            checks.expect(f"web ZIP: the notices in {place}", found)
    for page in ("vantrel.html", "morlet.html"):
        size = members.get(page, 0)
        checks.expect(f"{page} at most 1 MiB", "" if 0 < size <= PAGE_SIZE_LIMIT else f"{size} bytes")
    checksums(checks, packages)
    refuses_what_no_release_is(checks, build, executables=False)
    reproducible(checks, configured, packages)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("platform", choices=["linux", "windows", "web"])
    parser.add_argument("--build", required=True, type=os.path.abspath)
    parser.add_argument("--build-type", required=True, help="the build tree's CMAKE_BUILD_TYPE")
    parser.add_argument("--preset", default="", help="the configure preset the build tree was made with, if any")
    parser.add_argument("--generator", help="without a preset: the tree's generator (its cache holds the rest)")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--objdump", help="the build's objdump, which reads its Windows executables")
    parser.add_argument("--readelf", help="the build's readelf, which reads its Linux executables")
    parser.add_argument("--linked", choices=check_linking.LINKED, default="static", help="how the build links")
    parser.add_argument("--oldest-c-library", help="the C library the packages name, for --linked c-library")
    args = parser.parse_args()
    if args.build_type != "Release":
        print(f"packages are made from release builds only; this tree's build type is '{args.build_type}': skipped")
        return 77
    args.notices = args.platform != "linux" or args.linked in ("static", "c-library")
    checks = Results()
    if not checks.has_tools(f"the {args.platform} packages", TOOLS_OF[args.platform]):
        return checks.finish()
    {"linux": linux, "windows": windows, "web": web}[args.platform](checks, args.build, args, args.emulator)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
