#!/usr/bin/env python3
"""The site served by Debian's nginx with the web README's own settings, on
the loopback, under a folder of its own: every file comes with each header
the README names, once, with its one right type, and the pages, the worker,
the manifest and the SVG icon compressed.
"""
import argparse
import gzip
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
README = os.path.join(SOURCE, "docs", "web", "README.txt.in")
FOLDER = "subnet-calculators"
HEADERS = {
    "Content-Security-Policy": "frame-ancestors 'none'",
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
    "Cache-Control": "no-cache",
}
TYPES = {
    ".html": "text/html",
    ".js": "application/javascript",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain",
}
COMPRESSED = {".html", ".js", ".webmanifest", ".svg", ".txt"}
CONFIG = """worker_processes 1;
daemon off;
pid {root}/nginx.pid;
error_log {root}/error.log;
events {{ }}
http {{
    include /etc/nginx/mime.types;
    access_log off;
    client_body_temp_path {root}/body;
    proxy_temp_path {root}/proxy;
    fastcgi_temp_path {root}/fastcgi;
    uwsgi_temp_path {root}/uwsgi;
    scgi_temp_path {root}/scgi;
    server {{
        listen 127.0.0.1:{port};
        root {root}/www;
{settings}
    }}
}}
"""


def readme_settings():
    with open(README, encoding="utf-8") as readme:
        text = readme.read()
    return re.search(r"# nginx settings begin\n(.*?)# nginx settings end\n", text, re.S).group(1)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def served(nginx, root, port):
    """nginx started on the folder, once it answers; None when it never does (its error log then says why)."""
    server = subprocess.Popen([nginx, "-p", root, "-c", os.path.join(root, "nginx.conf")], stderr=subprocess.PIPE)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and server.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return server
        except OSError:
            time.sleep(0.05)
    server.kill()
    return None


def file_problems(base, name):
    request = urllib.request.Request(base + name, headers={"Accept-Encoding": "gzip"})
    try:
        with urllib.request.urlopen(request, timeout=30) as response:
            headers, body = response.headers, response.read()
    except OSError as error:  # an HTTP error among them
        return [str(error)]
    problems = [
        f"{header}: {headers.get_all(header)}" for header, want in HEADERS.items() if headers.get_all(header) != [want]
    ]
    extension = os.path.splitext(name)[1] or ".html"
    types = [t.split(";")[0] for t in headers.get_all("Content-Type") or []]
    if types != [TYPES[extension]]:
        problems.append(f"Content-Type: {headers.get_all('Content-Type')}")
    encoding = headers.get("Content-Encoding")
    if extension in COMPRESSED and (encoding != "gzip" or not gzip.decompress(body)):
        problems.append(f"not compressed (Content-Encoding: {encoding})")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", help="the site folder the build made")
    args = parser.parse_args()
    checks = Results()
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    if not checks.has_tools("the site on nginx", [(nginx, "apt-get install nginx-light")]):
        return checks.finish()
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o755)  # nginx's workers run as another user when it is started as root
        shutil.copytree(args.site, os.path.join(root, "www", FOLDER))
        port = free_port()
        with open(os.path.join(root, "nginx.conf"), "w") as config:
            config.write(CONFIG.format(root=root, port=port, settings=readme_settings()))
        server = served(nginx, root, port)
        if server is None:
            with open(os.path.join(root, "error.log")) as log:
                checks.expect("nginx with the README's settings starts", log.read()[-2000:] or "it never answered")
            return checks.finish()
        try:
            base = f"http://127.0.0.1:{port}/{FOLDER}/"
            for name in [""] + sorted(os.listdir(args.site)):
                checks.expect(f"nginx: {name or 'the folder'}", file_problems(base, name))
        finally:
            server.terminate()
            server.wait(timeout=30)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
