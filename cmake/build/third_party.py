"""What the release programs carry of others' code, read off their links, and the notices that go with it.

    python3 -B third_party.py OUTPUT-FOLDER --build BUILD --source SOURCE --release NAME-VERSION
                              [--homepage URL] [--name NAME] [--crlf] PROGRAM=RECORD...

Each RECORD is a link's trace (link_record.py). Every file the linker took that is not the project's own
(an object, or a member of an archive; shared libraries stay outside) is matched to the Debian package
that holds it and to the library it belongs to, with that library's licence. Writes
OUTPUT-FOLDER/components.json (what the release's SBOM lists) and OUTPUT-FOLDER/THIRD-PARTY-NOTICES
(or --name; with --crlf, CR LF line ends). A file that no known library holds fails the
build: a new library is never linked in unnoticed.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import textwrap
import urllib.parse
from dataclasses import dataclass


@dataclass(frozen=True)
class Library:
    name: str
    files: str  # a pattern of the file names (an archive's or an object's) that belong to it
    source: str  # a pattern of the Debian source packages that build those files
    licence: str  # SPDX
    originator: str
    homepage: str
    remark: str = ""


GCC_LICENCE = "GPL-3.0-or-later WITH GCC-exception-3.1"
EMSCRIPTEN = "https://emscripten.org/"
LIBRARIES = [
    Library(
        "GNU C Library",
        r"lib(c|c_nonshared|m|m-[0-9.]+|mvec|pthread|dl|rt|resolv)\.a|[grS]?crt1\.o|crt[in]\.o",
        r"glibc|cross-toolchain-base",
        "LGPL-2.1-or-later",
        "Organization: GNU Project",
        "https://www.gnu.org/software/libc/",
    ),
    Library(
        "GCC runtime library (libgcc)",
        r"libgcc(_eh)?\.a|crt(begin|end)[ST]?\.o|crtfastmath\.o",
        r"gcc-\d+(-cross)?|gcc-mingw-w64",
        GCC_LICENCE,
        "Organization: GNU Project",
        "https://gcc.gnu.org/",
    ),
    Library(
        "GNU C++ Library (libstdc++)",
        r"lib(std|sup)c\+\+\.a",
        r"gcc-\d+(-cross)?|gcc-mingw-w64",
        GCC_LICENCE,
        "Organization: GNU Project",
        "https://gcc.gnu.org/",
    ),
    Library(
        "winpthreads",
        r"lib(win)?pthread\.a",
        r"mingw-w64",
        "MIT AND BSD-3-Clause",
        "Organization: MinGW-w64 project",
        "https://www.mingw-w64.org/",
    ),
    Library(
        "MinGW-w64 runtime",
        r"(dll)?crt2\.o|lib\w+\.a",  # the C runtime and the import libraries of the system DLLs
        r"mingw-w64",
        "ZPL-2.1",
        "Organization: MinGW-w64 project",
        "https://www.mingw-w64.org/",
        "some parts are in the public domain or under other permissive licences, each named in its"
        " copyright file below",
    ),
    Library(
        "musl C library, as emscripten builds it",
        r"libc(-debug|-mt)?\.a",
        r"emscripten",
        "MIT",
        "Organization: musl libc project",
        "https://musl.libc.org/",
    ),
    Library(
        "compiler-rt, as emscripten builds it",
        r"libcompiler_rt[\w-]*\.a",
        r"emscripten",
        "Apache-2.0 WITH LLVM-exception",
        "Organization: LLVM project",
        "https://compiler-rt.llvm.org/",
    ),
    Library(
        "libc++ and libc++abi, as emscripten builds them",
        r"libc\+\+(abi)?[\w-]*\.a",
        r"emscripten",
        "Apache-2.0 WITH LLVM-exception",
        "Organization: LLVM project",
        "https://libcxx.llvm.org/",
    ),
    Library(
        "emscripten's allocator and system libraries",
        r"lib(emmalloc|stubs|noexit|sockets|html5|GL|al)[\w-]*\.a",
        r"emscripten",
        "MIT OR NCSA",
        "Organization: emscripten project",
        EMSCRIPTEN,
    ),
]
# A page carries emscripten's JavaScript runtime as well, whatever its link took.
WEB_RUNTIME = Library(
    "emscripten's JavaScript runtime", r"", r"emscripten", "MIT OR NCSA", "Organization: emscripten project", EMSCRIPTEN
)
# The licence texts that the components' SPDX expressions name, where Debian keeps them whole; the
# exceptions and the shorter licences are in the packages' copyright files.
COMMON_LICENCES = {
    "LGPL-2.1-or-later": "LGPL-2.1",
    "GPL-3.0-or-later": "GPL-3",
    "Apache-2.0": "Apache-2.0",
}


def linked_files(record, build, source):
    """The third-party files the link took, by their resolved paths: objects whole, archives through their
    members. GNU ld writes a member as (archive)member, wasm-ld as archive(member)."""
    found = set()
    with open(record, encoding="utf-8", errors="replace") as trace:
        for line in trace.read().splitlines():
            line = line.strip()
            member = re.fullmatch(r"\((.+)\)[^()]+", line) or re.fullmatch(r"(.+\.a)\([^()]+\)", line)
            if member:
                path = member.group(1)
            elif re.search(r"\.(o|obj)$", line):
                path = line
            else:
                continue  # an archive opened, a shared library, a linker script
            path = os.path.realpath(os.path.join(build, path))
            if not any(path.startswith(os.path.realpath(own) + os.sep) for own in (build, source)):
                found.add(path)
    return found


def run(command):
    return subprocess.run(command, capture_output=True, text=True)


def owning_package(path):
    """The Debian package holding the file, or the folder nearest it that one package holds (emscripten builds
    its libraries into a cache inside its own folder)."""
    place = path
    while place != os.path.dirname(place):
        done = run(["dpkg-query", "-S", place])
        owners = {line.split(":")[0] for line in done.stdout.splitlines() if ": " in line}
        if done.returncode == 0 and len(owners) == 1:
            return owners.pop()
        place = os.path.dirname(place)
    sys.exit(f"third_party.py: no Debian package holds {path}")


def package_facts(package):
    done = run(["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}\t${Architecture}", package])
    if done.returncode != 0:
        sys.exit(f"third_party.py: dpkg-query cannot tell of {package}: {done.stderr.strip()}")
    version, source, source_version, architecture = done.stdout.split("\t")
    return {
        "package": package,
        "version": version,
        "source": source,
        "sourceVersion": source_version,
        "architecture": architecture,
    }


def library_of(path, facts):
    name = os.path.basename(path)
    for library in LIBRARIES:
        if re.fullmatch(library.files, name) and re.fullmatch(library.source, facts["source"]):
            return library
    sys.exit(
        f"third_party.py: {name} from {facts['package']} (source {facts['source']}) belongs to no library whose"
        " licence this release knows: add it to LIBRARIES"
    )


def upstream_version(debian_version):
    """2.36 of 2.36-9+deb12u15, 3.1.6 of 3.1.6~dfsg-5: no epoch, no Debian revision, no repack mark."""
    version = debian_version.split(":", 1)[-1].rsplit("-", 1)[0]
    return re.split(r"[~+]", version)[0]


def components_of(programs, build, source, web):
    """{library name: component}, each with the programs that carry it and the files they took."""
    components = {}
    facts_of = {}

    def add(library, facts, program, file_name):
        entry = components.setdefault(
            library.name,
            {
                "name": library.name,
                "version": upstream_version(facts["version"]),
                "licence": library.licence,
                "licenceComment": library.remark,
                "supplier": "Organization: Debian",
                "originator": library.originator,
                "homepage": library.homepage,
                "debianPackages": set(),
                "debianSource": f"{facts['source']} {facts['sourceVersion']}",
                "programs": set(),
                "files": set(),
            },
        )
        entry["debianPackages"].add(f"{facts['package']} {facts['version']}")
        entry["programs"].add(program)
        if file_name:
            entry["files"].add(file_name)

    for program, record in programs:
        for path in sorted(linked_files(record, build, source)):
            # Each program takes the same files mostly: each asked of dpkg once.
            if path not in facts_of:
                facts_of[path] = package_facts(owning_package(path))
            facts = facts_of[path]
            add(library_of(path, facts), facts, program, os.path.basename(path))
        if web:
            add(WEB_RUNTIME, package_facts(owning_package(web)), program, "")
    result = []
    for entry in sorted(components.values(), key=lambda c: c["name"]):
        for key in ("debianPackages", "programs", "files"):
            entry[key] = sorted(entry[key])
        result.append(entry)
    return result


def copyright_file(package):
    path = os.path.join("/usr/share/doc", package, "copyright")
    if not os.path.exists(path):
        sys.exit(f"third_party.py: {package} has no copyright file ({path})")
    with open(path, encoding="utf-8") as text:
        return text.read()


def relinking(component, release, homepage):
    """The LGPL's terms for a library linked into a program: the means to link it again."""
    source, version = component["debianSource"].split()
    where = f" ({homepage})" if homepage else ""
    text = (
        f"Parts of the {component['name']} are linked into the programs. As its licence asks (LGPL-2.1,"
        " section 6), you may link the programs again with a changed version of the library: the complete"
        f" source of the programs is the source release {release}.tar.gz, published in the same release as"
        f" this package{where}; built as its README says, it links them against the {component['name']} of"
        " the machine that builds it, which may be your changed one. The library's own source is Debian's"
        f" source package {source} {version} (https://snapshot.debian.org/package/{source}/"
        f"{urllib.parse.quote(version, safe='')}/) and, upstream, {component['homepage']}."
    )
    return textwrap.fill(text, width=96)


def notices(components, release, homepage):
    out = [
        "Third-party software in the subnet calculators",
        "",
        "vantrel and morlet are the subnet calculators authors' own work, under the MIT licence (LICENSE).",
        "These libraries are linked into the programs of this package, each under its own licence; their",
        "copyright notices and licence texts follow.",
        "",
    ]
    for number, component in enumerate(components, 1):
        out += [
            f"{number}. {component['name']} {component['version']}",
            f"   in: {', '.join(component['programs'])}",
            f"   licence: {component['licence']}",
            f"   from: {component['homepage']}; built by Debian from {component['debianSource']}",
        ]
        if component["licenceComment"]:
            out.append(
                textwrap.fill(component["licenceComment"], width=96, initial_indent="   ", subsequent_indent="   ")
            )
        out.append("")
        if component["licence"].startswith("LGPL"):
            out += ["   " + line if line else "" for line in relinking(component, release, homepage).splitlines()]
            out.append("")
    texts = []
    for package in sorted({p.split()[0] for c in components for p in c["debianPackages"]}):
        texts.append((f"The copyright file of the Debian package {package}", copyright_file(package)))
    licences = sorted({name for c in components for name in re.findall(r"[\w.+-]+", c["licence"])})
    for spdx in licences:
        if spdx in COMMON_LICENCES:
            with open(os.path.join("/usr/share/common-licenses", COMMON_LICENCES[spdx]), encoding="utf-8") as text:
                texts.append((f"The text of {spdx}", text.read()))
    for title, text in texts:
        out += ["", "=" * 78, title, "=" * 78, "", text.rstrip("\n")]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--release", required=True)
    parser.add_argument("--homepage", default="")
    parser.add_argument("--web-runtime", default="", help="a file of emscripten's: the pages carry its runtime")
    parser.add_argument("--name", default="THIRD-PARTY-NOTICES", help="the notices' file name")
    parser.add_argument("--crlf", action="store_true", help="CR LF line ends, as Windows' Notepad wants them")
    parser.add_argument("programs", nargs="+", help="PROGRAM=RECORD")
    args = parser.parse_args()
    programs = [tuple(item.split("=", 1)) for item in args.programs]
    components = components_of(programs, args.build, args.source, args.web_runtime)
    os.makedirs(args.output, exist_ok=True)
    with open(os.path.join(args.output, "components.json"), "w", encoding="utf-8") as out:
        json.dump({"components": components}, out, indent=2, sort_keys=True)
        out.write("\n")
    text = notices(components, args.release, args.homepage)
    with open(
        os.path.join(args.output, args.name), "w", encoding="utf-8", newline="\r\n" if args.crlf else "\n"
    ) as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
