#!/usr/bin/env python3
"""The site as a release channel, in Chromium (web/tests/site_updates.cjs):
release A as the build made it, and B, the same sources built again with one
page changed, as the build makes a site (cmake/build/web_site.py), deployed
over A every way a person uploads one, on python's server and on nginx with
the web README's settings; and a shared origin.
"""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from tests.harness import Results, tools_required
from tests.web.page_sessions import WEB, run_plan, sessions_of
from tests.web.site_server import CONFIG, readme_settings
from tools.browser_engines import engine_setup

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# B's one change: a comment at the end of vantrel's page, which the build would take as any other change.
CHANGE = "\n<!-- the next release -->\n"


def release_b(pages, folder):
    """B's site, built from the lone pages with vantrel's changed."""
    changed = os.path.join(folder, "pages")
    os.makedirs(changed)
    for page in pages:
        shutil.copy(page, changed)
    with open(os.path.join(changed, "vantrel.html"), "a", encoding="utf-8", newline="") as page:
        page.write(CHANGE)
    site = os.path.join(folder, "site")
    script = os.path.join(SOURCE, "cmake", "build", "web_site.py")
    lone = [os.path.join(changed, os.path.basename(page)) for page in pages]
    subprocess.run([sys.executable, "-B", script, WEB, site, *lone], check=True)
    return site


def release_of(site):
    """A site's release name and each file's digest, as its worker has them ("./" the start page)."""
    with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as worker:
        release = re.search(r'const RELEASE = "([0-9a-f]+)"', worker.read()).group(1)
    digests = {}
    for name in os.listdir(site):
        with open(os.path.join(site, name), "rb") as content:
            digests[name] = hashlib.sha256(content.read()).hexdigest()
    digests["./"] = digests["index.html"]
    return {"site": site, "release": release}, digests


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--node", required=True)
    parser.add_argument("site", help="the site folder the build made")
    parser.add_argument("pages", nargs=2, help="the lone pages the site was made from")
    args = parser.parse_args()
    checks = Results()
    tools, engine_plan, _ = engine_setup("chromium")
    if not checks.has_tools("the site's updates in Chromium", tools):
        return checks.finish()
    with tempfile.TemporaryDirectory() as folder:
        a, a_digests = release_of(os.path.abspath(args.site))
        b, b_digests = release_of(release_b([os.path.abspath(page) for page in args.pages], folder))
        checks.expect("B is another release", None if a["release"] != b["release"] else "the same release name")
        session = next(s for s in sessions_of("vantrel", os.path.join(a["site"], "vantrel.html")) if not s["slip"])
        plan = {**engine_plan, "python": sys.executable, "a": a, "b": b, "session": session}
        plan["digests"] = {a["release"]: a_digests, b["release"]: b_digests}
        # nginx too, with the web README's settings, where it is installed.
        nginx = shutil.which("nginx") or "/usr/sbin/nginx"
        if os.path.exists(nginx):
            config = CONFIG.format(root="{root}", port="{port}", settings=readme_settings())
            plan["nginx"] = {"path": nginx, "config": config}
        elif tools_required():
            checks.expect("the site's updates on nginx", "nginx not found (apt-get install nginx-light)")
        else:
            checks.skip("the site's updates on nginx", "nginx not found (apt-get install nginx-light)")
        command = [args.node, os.path.join(WEB, "tests", "site_updates.cjs")]
        run_plan(checks, "the site updates runner", command, plan, timeout=600)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
