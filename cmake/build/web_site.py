#!/usr/bin/env python3
"""Run by the build once both pages are written: the site folder that any
static web server serves as it is, and that a browser installs and keeps
for use with no network. It holds a start page linking both programs, each
program's page (as the lone page, with the site's manifest, icons and
service worker named in its head), the web app manifest, the icons (an SVG,
and PNGs at the sizes phones ask for), and the service worker, given
the release's name (made from everything the site is made of) and each
file's digest, which it checks what it keeps against.

usage: web_site.py SOURCE_DIR SITE_DIR PAGE.html... [FILE...]

Each FILE that is no page (the notices of what the pages carry) goes into the site as it is.
"""
import hashlib
import json
import os
import re
import struct
import sys
import zlib

from page_policy import hashes

# What a site page may load beyond a lone page: its manifest, its worker and its icons, from the site itself.
# The start page runs no program: no WebAssembly, and nothing to fetch from data:.
PROGRAM_POLICY = "script-src {scripts} 'wasm-unsafe-eval'; style-src {styles}; img-src 'self' data:"
START_POLICY = "script-src {scripts}; style-src {styles}; img-src 'self'"
SITE_POLICY = "default-src 'none'; {own}; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'"
SITE_HEAD = """<link rel="manifest" href="manifest.webmanifest" />
    <link rel="icon" href="icon.svg" type="image/svg+xml" />
    <link rel="apple-touch-icon" href="apple-touch-icon.png" />
    <meta name="theme-color" media="(prefers-color-scheme: light)" content="#1d4e89" />
    <meta name="theme-color" media="(prefers-color-scheme: dark)" content="#0f2a4a" />"""

# The icon, on a 512-unit square: a network split in two, then in four, white on blue, inside the middle
# circle that a phone's mask keeps.
ICON_SIZE = 512
ICON_BACK = (0x1D, 0x4E, 0x89)
ICON_FORE = (0xFF, 0xFF, 0xFF)
ICON_BARS = [(128, 168, 384, 216), (128, 232, 252, 280), (260, 232, 384, 280)] + [
    (128 + 66 * n, 296, 186 + 66 * n, 344) for n in range(4)
]
PNG_SIZES = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180}


def icon_svg():
    bars = "".join(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}"/>' for x0, y0, x1, y1 in ICON_BARS)
    back, fore = ("#%02x%02x%02x" % ICON_BACK), ("#%02x%02x%02x" % ICON_FORE)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {ICON_SIZE} {ICON_SIZE}">'
        f'<rect width="{ICON_SIZE}" height="{ICON_SIZE}" fill="{back}"/><g fill="{fore}">{bars}</g></svg>\n'
    )


def icon_png(size):
    """The icon at size pixels: each pixel the colour at its centre, no time or other chunk."""
    scale = ICON_SIZE / size
    rows = []
    for row in range(size):
        y = (row + 0.5) * scale
        line = bytearray([0])
        for column in range(size):
            x = (column + 0.5) * scale
            inside = any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in ICON_BARS)
            line += bytes(ICON_FORE if inside else ICON_BACK)
        rows.append(bytes(line))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    pixels = zlib.compress(b"".join(rows), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def with_policy(page, own):
    """The page with its policy made the site's, for the inline scripts and style it now holds."""
    own = own.format(scripts=hashes(page, "script"), styles=hashes(page, "style"))
    policy = SITE_POLICY.format(own=own)
    page, count = re.subn(
        r'(http-equiv="Content-Security-Policy"\s+content=")[^"]*(")', lambda m: m[1] + policy + m[2], page
    )
    if count != 1:
        sys.exit("a page without its one policy")
    return page


def site_page(page, register):
    """A program's page as the site serves it: the site's head, and the worker registered."""
    page = page.replace('<link rel="icon" href="data:," />', SITE_HEAD, 1)
    before, end, after = page.rpartition("</body>")
    if SITE_HEAD not in page or not end:
        sys.exit("a page whose head or end the site does not know")
    return with_policy(f"{before}<script>{register}</script>\n  {end}{after}", PROGRAM_POLICY)


def start_page(source_dir, register):
    with open(os.path.join(source_dir, "site", "index.html"), encoding="utf-8") as source:
        page = source.read()
    with open(os.path.join(source_dir, "page.css"), encoding="utf-8") as source:
        style = source.read()
    page = page.replace("<!-- @SITE_HEAD@ -->", SITE_HEAD).replace("/* page.css */", style)
    return with_policy(page.replace("/* register.js */", register), START_POLICY)


def release_name(inputs):
    """The release's name, made from everything the site is made of (not from the files that hold the name)."""
    digest = hashlib.sha256()
    for name in sorted(inputs):
        digest.update(name.encode() + b"\0" + inputs[name] + b"\0")
    return digest.hexdigest()[:16]


def service_worker(source_dir, release, files):
    """The worker, given the release's name and each file's digest ("./" is the start page)."""
    with open(os.path.join(source_dir, "site", "service-worker.js"), encoding="utf-8") as source:
        worker = source.read()
    digests = {name: hashlib.sha256(content).hexdigest() for name, content in files.items()}
    digests = {"./": digests["index.html"], **dict(sorted(digests.items()))}
    worker = worker.replace("/* SITE_FILES */ {}", json.dumps(digests, indent=2)).replace("/* RELEASE */", release)
    return worker.encode()


def sources_of(source_dir, pages):
    """What the site is made of: its sources, the lone pages and the build's scripts, by name."""
    inputs = {}
    for name in ("site/index.html", "site/register.js", "site/service-worker.js", "site/manifest.webmanifest"):
        with open(os.path.join(source_dir, name), "rb") as source:
            inputs[name] = source.read()
    with open(os.path.join(source_dir, "page.css"), "rb") as source:
        inputs["page.css"] = source.read()
    for path in pages:  # the other files too
        with open(path, "rb") as source:
            inputs[os.path.basename(path)] = source.read()
    # This script and the one it takes the policy's hashes from: the icons, the heads, the policies.
    for script in (__file__, os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_policy.py")):
        with open(script, "rb") as source:
            inputs[os.path.basename(script)] = source.read()
    return inputs


def main():
    source_dir, site_dir, given = sys.argv[1], sys.argv[2], sys.argv[3:]
    release = release_name(sources_of(source_dir, given))
    pages = [path for path in given if path.endswith(".html")]
    with open(os.path.join(source_dir, "site", "register.js"), encoding="utf-8") as source:
        register = source.read().replace("/* RELEASE */", release)
    files = {"index.html": start_page(source_dir, register).encode(), "icon.svg": icon_svg().encode()}
    with open(os.path.join(source_dir, "site", "manifest.webmanifest"), "rb") as source:
        files["manifest.webmanifest"] = source.read()
    for name, size in PNG_SIZES.items():
        files[name] = icon_png(size)
    for path in pages:
        with open(path, encoding="utf-8", newline="") as source:
            files[os.path.basename(path)] = site_page(source.read(), register).encode()
    for path in given:
        if path not in pages:
            with open(path, "rb") as source:
                files[os.path.basename(path)] = source.read()
    files["service-worker.js"] = service_worker(source_dir, release, files)
    os.makedirs(site_dir, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(site_dir, name), "wb") as out:
            out.write(content)


if __name__ == "__main__":
    main()
