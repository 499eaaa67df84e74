#!/usr/bin/env python3
"""The Windows packages signed with Authenticode, as a release manager signs them: a throwaway certificate
for code signing, under a throwaway CA, made in a temporary folder, and its password in a file. The
packages are made twice from the build, unsigned and signed. Every program in the signed ZIP and the signed
MSI passes osslsigncode's check against that CA (the unsigned ones fail it), and a byte changed in each
fails it; the signed programs run their sessions under Wine; removing the signature gives back the unsigned
program byte for byte, but for the zero bytes that pad it for the signature to a multiple of eight and the
image checksum that counts them; the unsigned packing says it is unsigned in one line, and nothing shows the password.

usage: check_signing.py --build BUILD --emulator RUN-UNDER-WINE
"""
import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

from tests.harness import Results
from tests.packaging.check_packages import pack, sessions

TOOLS = [("osslsigncode", "apt-get install osslsigncode"), ("openssl", "apt-get install openssl")]
UNSIGNED_LINE = "unsigned: no code-signing certificate given (RELEASE_SIGNING_PKCS12)"


def openssl(folder, *arguments):
    subprocess.run(["openssl", *arguments], cwd=folder, check=True, capture_output=True, stdin=subprocess.DEVNULL)


def throwaway_certificate(folder):
    """ca.pem, and sign.p12 with the code-signing certificate it issued, its password in the file pass."""
    openssl(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
            "-days", "2", "-subj", "/CN=Throwaway test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")  # fmt: skip
    openssl(folder, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "sign.key", "-out", "sign.csr",
            "-subj", "/CN=Throwaway code signer")  # fmt: skip
    with open(os.path.join(folder, "extensions"), "w") as out:
        out.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    openssl(folder, "x509", "-req", "-in", "sign.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "sign.pem", "-days", "2", "-extfile", "extensions")  # fmt: skip
    password = os.urandom(12).hex()
    with open(os.path.join(folder, "pass"), "w") as out:
        out.write(password + "\n")
    openssl(folder, "pkcs12", "-export", "-inkey", "sign.key", "-in", "sign.pem", "-certfile", "ca.pem",
            "-out", "sign.p12", "-passout", "file:pass")  # fmt: skip
    return password


def verified(path, ca):
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", ca, "-in", path], capture_output=True, text=True)
    return done.returncode == 0 and "Signature verification: ok" in done.stdout


def tampered(path, out, offset):
    shutil.copy(path, out)
    with open(out, "r+b") as data:
        data.seek(offset)
        byte = data.read(1)
        data.seek(offset)
        data.write(bytes([byte[0] ^ 0xFF]))
    return out


def cab_offset(msi):
    """A byte inside the installer's cabinet of programs, which its signature covers."""
    with open(msi, "rb") as data:
        return data.read().index(b"MSCF") + 200


def unsigned_again(back, unsigned):
    """How the program with its signature removed differs from the unsigned one, but for what signing must
    add: the zero bytes that pad the file to a multiple of eight for the signature, and the image's checksum,
    which counts them. '' when it is the same."""
    with open(back, "rb") as one, open(unsigned, "rb") as other:
        removed, plain = one.read(), other.read()
    padding = removed[len(plain) :]
    if removed[: len(plain)] == plain and not padding:
        return ""
    checksum_at = struct.unpack_from("<I", plain, 0x3C)[0] + 4 + 20 + 64  # the optional header's CheckSum
    masked = bytearray(removed[: len(plain)])
    masked[checksum_at : checksum_at + 4] = plain[checksum_at : checksum_at + 4]
    if bytes(masked) != plain:
        return "differs"
    if len(padding) >= 8 or padding.strip(b"\0") or len(removed) % 8:
        return f"{len(padding)} bytes more, not the padding to eight"
    return ""


def unpacked(archive, folder):
    with zipfile.ZipFile(archive) as package:
        package.extractall(folder)
    return glob.glob(os.path.join(folder, "*"))[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=os.path.abspath)
    parser.add_argument("--emulator", required=True)
    args = parser.parse_args()
    checks = Results()
    if not checks.has_tools("the signed packages", TOOLS):
        return checks.finish()
    with tempfile.TemporaryDirectory() as folder:
        keys = os.path.join(folder, "keys")
        os.mkdir(keys)
        password = throwaway_certificate(keys)
        ca = os.path.join(keys, "ca.pem")
        plain = {k: v for k, v in os.environ.items() if not k.startswith("RELEASE_")}
        signing = dict(plain, RELEASE_SIGNING_PKCS12=os.path.join(keys, "sign.p12"))
        signing["RELEASE_SIGNING_PASSWORD_FILE"] = os.path.join(keys, "pass")
        said_unsigned = pack(args.build, os.path.join(folder, "unsigned"), plain)
        said_signed = pack(args.build, os.path.join(folder, "signed"), signing)
        checks.expect("unsigned packing says so", "" if UNSIGNED_LINE in said_unsigned else said_unsigned[-500:])
        checks.expect("signed packing does not say unsigned", "said" if UNSIGNED_LINE in said_signed else "")
        checks.expect("the password shown nowhere", "shown" if password in said_signed else "")
        signed_top = unpacked(glob.glob(os.path.join(folder, "signed", "*.zip"))[0], os.path.join(folder, "s"))
        unsigned_top = unpacked(glob.glob(os.path.join(folder, "unsigned", "*.zip"))[0], os.path.join(folder, "u"))
        msis = {kind: glob.glob(os.path.join(folder, kind, "*.msi"))[0] for kind in ("signed", "unsigned")}
        for name in ("vantrel.exe", "morlet.exe"):
            signed, unsigned = os.path.join(signed_top, name), os.path.join(unsigned_top, name)
            checks.expect(f"{name} signed, its signature checked", "" if verified(signed, ca) else "not verified")
            checks.expect(f"{name} unsigned fails the check", "verified" if verified(unsigned, ca) else "")
            changed = tampered(signed, os.path.join(folder, "changed-" + name), os.path.getsize(signed) // 2)
            checks.expect(f"{name} with a byte changed fails the check", "verified" if verified(changed, ca) else "")
            back = os.path.join(folder, "back-" + name)
            subprocess.run(["osslsigncode", "remove-signature", "-in", signed, "-out", back], capture_output=True)
            checks.expect(f"{name} without its signature is the unsigned program", unsigned_again(back, unsigned))
        checks.expect("the MSI signed, its signature checked", "" if verified(msis["signed"], ca) else "not verified")
        checks.expect("the unsigned MSI fails the check", "verified" if verified(msis["unsigned"], ca) else "")
        changed = tampered(msis["signed"], os.path.join(folder, "changed.msi"), cab_offset(msis["signed"]))
        checks.expect("the MSI with a byte changed fails the check", "verified" if verified(changed, ca) else "")
        programs = (os.path.join(signed_top, "vantrel.exe"), os.path.join(signed_top, "morlet.exe"))
        sessions(checks, "signed ZIP", *programs, args.emulator)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
