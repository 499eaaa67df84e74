#!/usr/bin/env python3
"""Run by the build on each page, once emscripten has written it, its
script and its module beside it: the script goes into the page where
emscripten named it, the module, in base64, into the block the shell
keeps for it (and both files away), so that the page is one file;
then the page's Content-Security-Policy allows its own inline scripts and
style by their SHA-256 hashes, in place of the placeholders the shell
holds, and so nothing else inline (an injected script, an event handler
attribute, a javascript: link).

usage: page_policy.py PAGE.html
"""
import base64
import hashlib
import os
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
    stem = os.path.splitext(path)[0]
    module_path, script_path = stem + ".wasm", stem + ".js"
    with open(module_path, "rb") as module:
        encoded = base64.b64encode(module.read()).decode()
    with open(script_path, encoding="utf-8", newline="") as script:
        program = script.read()
    named = f'<script async type="text/javascript" src="{os.path.basename(script_path)}"></script>'
    if page.count("@PROGRAM_MODULE@") != 1 or page.count(named) != 1:
        sys.exit(f"{path}: no block for the module, or no one script named")
    page = page.replace("@PROGRAM_MODULE@", encoded).replace(named, f"<script>{program}</script>")
    scripts, styles = hashes(page, "script"), hashes(page, "style")
    if "@SCRIPT_HASHES@" not in page or "@STYLE_HASHES@" not in page or not scripts or not styles:
        sys.exit(f"{path}: no policy placeholders, or no inline script or style to allow")
    page = page.replace("@SCRIPT_HASHES@", scripts).replace("@STYLE_HASHES@", styles)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(page)
    os.remove(module_path)
    os.remove(script_path)


if __name__ == "__main__":
    main()
