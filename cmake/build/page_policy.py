#!/usr/bin/env python3
"""Run by the build on each page, once emscripten has written it: the
page's Content-Security-Policy allows its own inline scripts and style by
their SHA-256 hashes, in place of the placeholders the shell holds, and so
nothing else inline (an injected script, an event handler attribute, a
javascript: link).

usage: page_policy.py PAGE.html
"""
import base64
import hashlib
import re
import sys


def hashes(page, tag):
    """The CSP source of each inline element of the tag, by its content's hash, in order."""
    contents = re.findall(rf"<{tag}>(.*?)</{tag}>", page, re.S)
    return " ".join(f"'sha256-{base64.b64encode(hashlib.sha256(c.encode()).digest()).decode()}'" for c in contents)


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8", newline="") as source:
        page = source.read()
    scripts, styles = hashes(page, "script"), hashes(page, "style")
    if "@SCRIPT_HASHES@" not in page or "@STYLE_HASHES@" not in page or not scripts or not styles:
        sys.exit(f"{path}: no policy placeholders, or no inline script or style to allow")
    page = page.replace("@SCRIPT_HASHES@", scripts).replace("@STYLE_HASHES@", styles)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(page)


if __name__ == "__main__":
    main()
