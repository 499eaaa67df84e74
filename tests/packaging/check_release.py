#!/usr/bin/env python3
"""The release folder as tools/release.py gather makes it from this build's packages: an SPDX 2.3 SBOM
beside every file, naming the file's checksum, every source file git holds with its licence, and for a
package the libraries its build listed, each with version, licence and supplier (and for the source
tarball none); SHA256SUMS naming every file and passing sha256sum -c; the same bytes when gathered again.
Signed with a throwaway OpenPGP key made in a temporary keyring, SHA256SUMS and the tarball each pass gpgv
with that key, and fail it with a byte changed; gathered with no key named, nothing is signed and the
release says so in one line.

usage: check_release.py --build BUILD --preset PRESET --build-type TYPE
"""
import argparse
import glob
import hashlib
import json
import os
import subprocess
import sys
import tempfile

from tests.harness import Results
from tests.packaging.check_packages import pack
from tests.packaging.check_signing import tampered
from tools.release import sha256_of

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = [("gpg", "apt-get install gpg"), ("gpgv", "apt-get install gpgv"), ("reuse", "apt-get install reuse")]
TOOLS += [("git", "apt-get install git"), ("sha256sum", "apt-get install coreutils")]
UNSIGNED_LINE = "unsigned: no OpenPGP key named (RELEASE_GPG_KEY)"
EMPTY_SHA1 = hashlib.sha1(b"").hexdigest()


def gather(builds, preset, output, environment):
    command = [sys.executable, "-B", os.path.join(SOURCE, "tools", "release.py"), "gather"]
    command += ["--builds", builds, "--legs", preset, "--output", output]
    return subprocess.run(command, capture_output=True, text=True, env=environment)


def listed_components(build):
    path = os.path.join(build, "third-party", "components.json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as text:
        return json.load(text)["components"]


def sbom_problems(path, document, sources, components):
    """How the SBOM of the release file at path falls short."""
    problems = []
    if document.get("spdxVersion") != "SPDX-2.3" or document.get("dataLicense") != "CC0-1.0":
        problems.append(f"not SPDX 2.3: {document.get('spdxVersion')}")
    packages = {p["SPDXID"]: p for p in document.get("packages", [])}
    release = packages.get("SPDXRef-Release", {})
    checksum = [c["checksumValue"] for c in release.get("checksums", []) if c["algorithm"] == "SHA256"]
    if checksum != [sha256_of(path)]:
        problems.append(f"the file's checksum: {checksum}")
    files = sorted(f["fileName"][2:] for f in document.get("files", []))
    if files != sources:
        problems.append(f"the sources: {len(files)} files, git holds {len(sources)}")
    # Each file REUSE covers with its licence: all but the licence texts, REUSE's own settings and empty files.
    unlicensed = [
        f["fileName"]
        for f in document["files"]
        if f["licenseInfoInFiles"] == ["NOASSERTION"]
        and not f["fileName"].startswith(("./LICENSES/", "./.reuse/"))
        and f["fileName"] != "./LICENSE"
        and f["checksums"][0]["checksumValue"] != EMPTY_SHA1
    ]
    if unlicensed:
        problems.append(f"without a licence: {unlicensed}")
    named = [p for p in packages.values() if p["SPDXID"].startswith("SPDXRef-Component-")]
    got = sorted((p["name"], p["versionInfo"], p["licenseConcluded"], p["supplier"]) for p in named)
    want = sorted((c["name"], c["version"], c["licence"], c["supplier"]) for c in components)
    if got != want:
        problems.append(f"the components: {got} != {want}")
    linked = {r["relatedSpdxElement"] for r in document["relationships"] if r["relationshipType"] == "STATIC_LINK"}
    if linked != {p["SPDXID"] for p in named}:
        problems.append("a component not linked to the release file")
    return problems


def throwaway_key(home):
    """A signing key with no passphrase in a keyring of its own: its fingerprint."""
    base = ["gpg", "--homedir", home, "--batch", "--pinentry-mode", "loopback", "--passphrase", ""]
    subprocess.run(base + ["--quick-gen-key", "Throwaway <throwaway@example.invalid>", "ed25519", "sign", "1d"],
                   check=True, capture_output=True, stdin=subprocess.DEVNULL)  # fmt: skip
    listing = subprocess.run(["gpg", "--homedir", home, "--with-colons", "--list-secret-keys"], capture_output=True,
                             text=True, check=True).stdout  # fmt: skip
    return next(line.split(":")[9] for line in listing.splitlines() if line.startswith("fpr:"))


def gpgv_passes(keyring, signature, signed):
    return subprocess.run(["gpgv", "--keyring", keyring, signature, signed], capture_output=True).returncode == 0


def check_sboms(checks, args, output):
    # The commit's files, as the tarball holds them.
    sources = sorted(
        subprocess.run(
            ["git", "ls-tree", "-r", "--name-only", "HEAD"], cwd=SOURCE, capture_output=True, text=True, check=True
        ).stdout.split()
    )
    components = listed_components(args.build)
    released = sorted(n for n in os.listdir(output) if not n.endswith((".spdx.json", ".asc")) and n != "SHA256SUMS")
    for name in released:
        sbom = os.path.join(output, name + ".spdx.json")
        if not os.path.exists(sbom):
            checks.expect(f"{name}: its SBOM", "missing")
            continue
        with open(sbom, encoding="utf-8") as text:
            document = json.load(text)
        want = [] if name.endswith(".tar.gz") and "linux" not in name else components
        checks.expect(f"{name}: its SBOM", sbom_problems(os.path.join(output, name), document, sources, want))
    with open(os.path.join(output, "SHA256SUMS")) as sums:
        summed = sorted(line.split("  ", 1)[1].strip() for line in sums)
    files = sorted(n for n in os.listdir(output) if n != "SHA256SUMS" and not n.endswith(".asc"))
    checks.expect("SHA256SUMS names every file", "" if summed == files else f"{summed} != {files}")
    done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=output, capture_output=True, text=True)
    checks.expect("sha256sum -c SHA256SUMS", (done.stdout + done.stderr).strip() if done.returncode else "")


def check_signatures(checks, folder, output, key_home, fingerprint):
    keyring = os.path.join(folder, "public.gpg")
    with open(keyring, "wb") as out:
        out.write(subprocess.run(["gpg", "--homedir", key_home, "--export", fingerprint], capture_output=True).stdout)
    tarball = next(n for n in os.listdir(output) if n.endswith(".tar.gz") and "linux" not in n)
    for signed in ("SHA256SUMS", tarball):
        signature = os.path.join(output, signed + ".asc")
        if not os.path.exists(signature):
            checks.expect(f"{signed}: signed", "no signature")
            continue
        checks.expect(
            f"{signed}: gpgv checks its signature",
            "" if gpgv_passes(keyring, signature, os.path.join(output, signed)) else "refused",
        )
        original = os.path.join(output, signed)
        changed = tampered(original, os.path.join(folder, "changed"), os.path.getsize(original) // 2)
        checks.expect(
            f"{signed} with a byte changed fails gpgv", "accepted" if gpgv_passes(keyring, signature, changed) else ""
        )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=os.path.abspath)
    parser.add_argument("--preset", required=True, help="the release leg whose packages these are")
    parser.add_argument("--build-type", required=True, help="the build tree's CMAKE_BUILD_TYPE")
    args = parser.parse_args()
    if args.build_type != "Release":
        print(f"a release is made of release builds only; this tree's build type is '{args.build_type}': skipped")
        return 77
    done = subprocess.run(["git", "-C", SOURCE, "rev-parse", "--show-toplevel"], capture_output=True, text=True)
    if done.returncode or not os.path.samefile(done.stdout.strip(), SOURCE):
        print("not a git checkout: the release folder is made from one; skipped")
        return 77
    checks = Results()
    if not checks.has_tools("the release folder", TOOLS):
        return checks.finish()
    with tempfile.TemporaryDirectory() as folder:
        builds = os.path.join(folder, "builds")
        leg = os.path.join(builds, args.preset)
        os.makedirs(leg)
        os.symlink(os.path.join(args.build, "third-party"), os.path.join(leg, "third-party"))
        pack(args.build, os.path.join(leg, "packages"))
        plain = {k: v for k, v in os.environ.items() if k not in ("RELEASE_GPG_KEY", "GNUPGHOME")}
        outputs = [os.path.join(folder, name) for name in ("first", "second")]
        runs = [gather(builds, args.preset, output, plain) for output in outputs]
        for run in runs:
            checks.expect("gathered", (run.stdout + run.stderr)[-2000:] if run.returncode else "")
        checks.expect("unsigned, and it says so", "" if UNSIGNED_LINE in runs[0].stdout else runs[0].stdout[-500:])
        checks.expect("no signature unsigned", ", ".join(glob.glob(os.path.join(outputs[0], "*.asc"))))
        check_sboms(checks, args, outputs[0])
        differ = [
            n
            for n in sorted(os.listdir(outputs[0]))
            if sha256_of(os.path.join(outputs[0], n)) != sha256_of(os.path.join(outputs[1], n))
        ]
        checks.expect("gathered again, the same bytes", ", ".join(differ))
        key_home = os.path.join(folder, "keys")
        os.mkdir(key_home, 0o700)
        try:
            fingerprint = throwaway_key(key_home)
            signed = os.path.join(folder, "signed")
            run = gather(builds, args.preset, signed, dict(plain, GNUPGHOME=key_home, RELEASE_GPG_KEY=fingerprint))
            checks.expect("gathered and signed", (run.stdout + run.stderr)[-2000:] if run.returncode else "")
            check_signatures(checks, folder, signed, key_home, fingerprint)
        finally:
            subprocess.run(["gpgconf", "--homedir", key_home, "--kill", "all"], capture_output=True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
