#!/usr/bin/env python3
"""The site folder served by a static web server on the loopback, in
Chromium: its worker keeps it all, Chromium finds it installable, and with
the network cut each page still gives the Windows build's console
(web/tests/site.cjs, with playwright-core from web/node_modules and Debian's
chromium).
"""
import argparse
import json
import os
import struct
import sys
import zlib

from tests.harness import Results
from tests.web.page_sessions import WEB, SESSIONS, run_plan, sessions_of
from tools.browser_engines import engine_setup


def png_problems(path, size):
    """What keeps the file from being a whole PNG of size by size pixels."""
    with open(path, "rb") as image:
        data = image.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return ["no PNG signature"]
    at, found, pixels = 8, {}, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if struct.unpack(">I", data[at + 8 + length : at + 12 + length])[0] != zlib.crc32(kind + body):
            return [f"a bad check sum on {kind}"]
        found[kind] = body
        pixels += body if kind == b"IDAT" else b""
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", found[b"IHDR"][:10])
    rows = zlib.decompress(pixels)
    problems = [] if (width, height) == (size, size) else [f"{width}x{height}"]
    if (depth, colour) != (8, 2) or len(rows) != height * (1 + 3 * width) or b"IEND" not in found:
        problems.append(f"depth {depth}, colour type {colour}, {len(rows)} bytes of rows")
    return problems


def check_icons(checks, site):
    """Every icon the manifest and the pages name is there, a PNG of the size it is said to be."""
    with open(os.path.join(site, "manifest.webmanifest")) as manifest:
        icons = json.load(manifest)["icons"]
    icons.append({"src": "apple-touch-icon.png", "sizes": "180x180", "type": "image/png"})
    for icon in icons:
        path = os.path.join(site, icon["src"])
        if icon["type"] != "image/png":
            checks.expect(f"the icon {icon['src']}", [] if os.path.exists(path) else ["missing"])
            continue
        size = int(icon["sizes"].split("x")[0])
        problems = png_problems(path, size) if os.path.exists(path) else ["missing"]
        checks.expect(f"the icon {icon['src']}, {icon['sizes']}", problems)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("site", help="the site folder the build made")
    args = parser.parse_args()
    checks = Results()
    tools, engine_plan, _ = engine_setup("chromium")
    if not checks.has_tools("the site in Chromium", tools):
        return checks.finish()
    site = os.path.abspath(args.site)
    check_icons(checks, site)
    # The worker itself is not what it keeps.
    files = sorted(name for name in os.listdir(site) if name != "service-worker.js")
    sessions = {}
    for program in SESSIONS:
        page = os.path.join(site, program + ".html")
        sessions[program] = next(s for s in sessions_of(program, page) if not s["slip"])
    plan = {**engine_plan, "python": sys.executable, "site": site, "files": files, "sessions": sessions}
    run_plan(checks, "the site runner", [args.node, os.path.join(WEB, "tests", "site.cjs")], plan, timeout=300)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
