#!/usr/bin/env python3
"""The release, in one folder.

    python3 tools/release.py source    # the source tarball, from the commit checked out
    python3 tools/release.py gather    # every package the legs have built, the tarball, SBOMs, SHA256SUMS

source makes subnet-calculators-VERSION.tar.gz of the files git holds at a
commit (HEAD unless --commit says another), under a folder of that name, as
git archive lays them out: nothing that is not in git, no build output, the
same bytes for the same commit. A distribution builds it as it stands, with
CMake alone (no git).

gather copies what each packaging workflow has left in build/<preset>/packages
(cmake --workflow --preset package-linux, ...) into build/release-files with
the tarball, writes beside each file its SBOM (FILE.spdx.json, SPDX 2.3: the
file's checksum, the project's sources with their licences as REUSE records
them, and each library linked into its programs, as the build listed them in
build/<preset>/third-party/components.json), then one SHA256SUMS over all of
them, and names each leg whose files are missing and the command that makes
them. The same packages give the same SBOMs, byte for byte.

Where RELEASE_GPG_KEY names an OpenPGP key of the release manager's keyring
(gpg's own, or GNUPGHOME's), SHA256SUMS and the tarball get a detached,
armoured signature each (SHA256SUMS.asc, the tarball's .asc); without it the
release is unsigned, and gather says so. The Windows files are signed when
they are packed (cmake/package/code_signing.cmake).
"""
import argparse
import datetime
import email.utils
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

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


def release_time():
    """The release's date, as the packages have it: SOURCE_DATE_EPOCH, or the newest changelog entry's."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        seconds = int(os.environ["SOURCE_DATE_EPOCH"])
    else:
        with open(os.path.join(ROOT, "docs", "changelog.in"), encoding="utf-8") as changelog:
            trailer = next(line for line in changelog if line.startswith(" -- "))
        seconds = int(email.utils.parsedate_to_datetime(trailer.split("  ", 1)[1].strip()).timestamp())
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def source_files(tarball):
    """The tarball's files as SPDX file records, with the licence and copyright that REUSE gives each."""
    if not shutil.which("reuse"):
        sys.exit("the SBOMs name the sources' licences as REUSE records them: apt-get install reuse")
    with tempfile.TemporaryDirectory() as folder:
        with tarfile.open(tarball) as archive:
            # The tarball is the one just made; Python's data filter where it has one (3.11.4 and later).
            archive.extractall(folder, **({"filter": "data"} if hasattr(tarfile, "data_filter") else {}))
        top = os.path.join(folder, os.listdir(folder)[0])
        report = subprocess.run(["reuse", "--root", top, "spdx"], capture_output=True, text=True, check=True).stdout
        recorded = {}
        for block in report.split("\n\n"):
            name = re.search(r"^FileName: \./(.+)$", block, re.M)
            if name:
                recorded[name.group(1)] = block
        files = []
        # Every file, those REUSE leaves out too (the licence texts, its own settings, empty files), which
        # then have no licence to name.
        for folder_path, _, names in os.walk(top):
            for file_name in names:
                relative = os.path.relpath(os.path.join(folder_path, file_name), top)
                with open(os.path.join(top, relative), "rb") as source:
                    data = source.read()
                block = recorded.get(relative, "")
                copyright_text = re.search(r"^FileCopyrightText: <text>(.*?)</text>", block, re.M | re.S)
                files.append(
                    {
                        "SPDXID": "SPDXRef-File-" + hashlib.sha1(relative.encode()).hexdigest(),
                        "fileName": "./" + relative,
                        "checksums": [
                            {"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
                            {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()},
                        ],
                        "licenseConcluded": "NOASSERTION",
                        "licenseInfoInFiles": sorted(re.findall(r"^LicenseInfoInFile: (.+)$", block, re.M))
                        or ["NOASSERTION"],
                        "copyrightText": copyright_text.group(1) if copyright_text else "NOASSERTION",
                    }
                )
    return sorted(files, key=lambda f: f["fileName"])


def grouped(expression):
    return f"({expression})" if " OR " in expression or " AND " in expression else expression


AUTHORS = "Organization: The subnet calculators authors"
COPYRIGHT = "Copyright (c) 2026 The subnet calculators authors"


def relationship(element, kind, related):
    return {"spdxElementId": element, "relationshipType": kind, "relatedSpdxElement": related}


def release_package(path, checksum, components, purpose):
    """The release file itself: its checksum, and the licences of all it holds."""
    name = os.path.basename(path)
    return {
        "SPDXID": "SPDXRef-Release",
        "name": name,
        "versionInfo": version(),
        "packageFileName": name,
        "supplier": AUTHORS,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "checksums": [{"algorithm": "SHA256", "checksumValue": checksum}],
        "licenseDeclared": "MIT",
        "licenseConcluded": " AND ".join(["MIT"] + [grouped(c["licence"]) for c in components]),
        "copyrightText": COPYRIGHT,
        "primaryPackagePurpose": purpose,
    }


def sources_package(sources, tarball):
    """The project's sources, file by file, as the tarball holds them."""
    codes = "".join(sorted(f["checksums"][0]["checksumValue"] for f in sources))
    return {
        "SPDXID": "SPDXRef-Sources",
        "name": f"{NAME} sources",
        "versionInfo": version(),
        "packageFileName": os.path.basename(tarball),
        "supplier": AUTHORS,
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": True,
        "packageVerificationCode": {"packageVerificationCodeValue": hashlib.sha1(codes.encode()).hexdigest()},
        "checksums": [{"algorithm": "SHA256", "checksumValue": sha256_of(tarball)}],
        "licenseDeclared": "MIT",
        "licenseConcluded": "MIT",
        "licenseInfoFromFiles": sorted({i for f in sources for i in f["licenseInfoInFiles"]} - {"NOASSERTION"}),
        "copyrightText": COPYRIGHT,
        "hasFiles": [f["SPDXID"] for f in sources],
        "primaryPackagePurpose": "SOURCE",
    }


def component_package(number, component):
    """A library linked into the programs, as the build listed it."""
    debian_source, debian_version = component["debianSource"].split()
    return {
        "SPDXID": f"SPDXRef-Component-{number}",
        "name": component["name"],
        "versionInfo": component["version"],
        "supplier": component["supplier"],
        "originator": component["originator"],
        "homepage": component["homepage"],
        "downloadLocation": f"https://snapshot.debian.org/package/{debian_source}/{debian_version}/",
        "filesAnalyzed": False,
        "licenseDeclared": component["licence"],
        "licenseConcluded": component["licence"],
        "copyrightText": "NOASSERTION",
        "comment": f"Linked into {', '.join(component['programs'])} from {', '.join(component['files'])}"
        f" of the Debian packages {', '.join(component['debianPackages'])}.",
        "externalRefs": [
            {
                "referenceCategory": "PACKAGE-MANAGER",
                "referenceType": "purl",
                "referenceLocator": f"pkg:deb/debian/{debian_source}@{debian_version}?arch=source",
            }
        ],
        "primaryPackagePurpose": "LIBRARY",
    }


def sbom(path, sources, source_package, tarball, components, created):
    """The SPDX 2.3 document of one release file: the file, made of (or, for the tarball, holding) the
    sources (their files, and their package, the same in every release file's), and linked with the
    components."""
    name = os.path.basename(path)
    checksum = sha256_of(path)
    made = "CONTAINS" if path == tarball else "GENERATED_FROM"
    relationships = [
        relationship("SPDXRef-DOCUMENT", "DESCRIBES", "SPDXRef-Release"),
        relationship("SPDXRef-Release", made, "SPDXRef-Sources"),
    ]
    purpose = "SOURCE" if path == tarball else "INSTALL"
    packages = [release_package(path, checksum, components, purpose), source_package]
    for number, component in enumerate(components, 1):
        packages.append(component_package(number, component))
        relationships.append(relationship("SPDXRef-Release", "STATIC_LINK", f"SPDXRef-Component-{number}"))
    return {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": name,
        "documentNamespace": f"https://spdx.org/spdxdocs/{NAME}/{version()}/{name}-{checksum}",
        "creationInfo": {"created": created, "creators": [AUTHORS, "Tool: tools/release.py"]},
        "packages": packages,
        "files": sources,
        "relationships": relationships,
    }


def components_of(build_root, preset):
    path = os.path.join(build_root, preset, "third-party", "components.json")
    if not os.path.exists(path):
        return []  # a dynamic build: nothing linked in
    with open(path, encoding="utf-8") as listing:
        return json.load(listing)["components"]


def sign(output, files):
    """A detached, armoured OpenPGP signature of each file, with RELEASE_GPG_KEY's key; or a line saying the
    release is unsigned."""
    key = os.environ.get("RELEASE_GPG_KEY", "")
    if not key:
        print("unsigned: no OpenPGP key named (RELEASE_GPG_KEY)")
        return 0
    if not shutil.which("gpg"):
        sys.exit("signing the release needs gpg: apt-get install gpg")
    for name in files:
        done = subprocess.run(
            [
                "gpg",
                "--batch",
                "--yes",
                "--armor",
                "--detach-sign",
                "--local-user",
                key,
                "--output",
                name + ".asc",
                name,
            ],
            cwd=output,
            capture_output=True,
            text=True,
        )
        if done.returncode:
            sys.exit(f"gpg could not sign {name}: {done.stderr.strip()}")
    print(f"signed with {key}: {', '.join(n + '.asc' for n in files)}")
    return 0


def gather(output, commit, build_root, legs):
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    missing = []
    made_by = {}
    for preset, workflow in LEGS.items():
        if legs and preset not in legs:
            continue
        folder = os.path.join(build_root, preset, "packages")
        found = sorted(n for n in os.listdir(folder) if n.endswith(PACKAGES)) if os.path.isdir(folder) else []
        if not found:
            missing.append(f"{preset} (cmake --workflow --preset {workflow})")
        for name in found:
            shutil.copy2(os.path.join(folder, name), os.path.join(output, name))
            made_by[name] = preset
    tarball = source_tarball(output, commit)
    sources = source_files(tarball)
    source_package = sources_package(sources, tarball)
    created = release_time()
    for name in sorted(made_by) + [os.path.basename(tarball)]:
        components = components_of(build_root, made_by[name]) if name in made_by else []
        document = sbom(os.path.join(output, name), sources, source_package, tarball, components, created)
        with open(os.path.join(output, name + ".spdx.json"), "w", encoding="utf-8") as out:
            json.dump(document, out, indent=2, sort_keys=True)
            out.write("\n")
    names = sorted(n for n in os.listdir(output) if n != "SHA256SUMS")
    with open(os.path.join(output, "SHA256SUMS"), "w") as sums:
        sums.writelines(f"{sha256_of(os.path.join(output, n))}  {n}\n" for n in names)
    print(f"{len(names)} files in {os.path.relpath(output, os.getcwd())}, with SHA256SUMS")
    sign(output, ["SHA256SUMS", os.path.basename(tarball)])
    for leg in missing:
        print(f"missing: the packages of {leg}")
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["source", "gather"])
    parser.add_argument("--output", default=OUTPUT, help="the folder (default: build/release-files)")
    parser.add_argument("--commit", default="HEAD", help="the commit whose files the tarball holds")
    parser.add_argument("--builds", default=os.path.join(ROOT, "build"), help="gather: where the legs' builds are")
    parser.add_argument("--legs", nargs="*", choices=list(LEGS), help="gather: only these legs' packages")
    args = parser.parse_args()
    if args.what == "source":
        print(os.path.relpath(source_tarball(args.output, args.commit), os.getcwd()))
        return 0
    return gather(args.output, args.commit, args.builds, args.legs)


if __name__ == "__main__":
    sys.exit(main())
