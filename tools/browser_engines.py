"""The browser engines the page tests and the bench drive, the system's own:
what each needs, what its plan is told, how its runner starts. Shared by
tests/web/ and bench/, so that the bench imports no test module.
"""
import glob
import os
import shutil

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
WEB = os.path.join(ROOT, "web")


def node_module(name):
    return (os.path.join(WEB, "node_modules", name, "package.json"), "(cd web && npm ci)")


def found(command):
    return command if os.sep in command else shutil.which(command) or command


def mini_browser():
    """WebKitGTK's own browser, which its driver starts: a library's program, not on PATH."""
    setting = os.environ.get("MINIBROWSER")
    if setting:
        return setting
    candidates = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    return candidates[-1] if candidates else "MiniBrowser"


# Per engine: what it needs (a program or a file, and how to get it), what the plan is told, and how the runner starts.
def engine_setup(engine):
    if engine == "chromium":
        chromium = found(os.environ.get("CHROMIUM") or "chromium")
        tools = [(chromium, "set CHROMIUM, or apt-get install chromium"), node_module("playwright-core")]
        return tools, {"chromium": chromium}, []
    if engine == "firefox":
        firefox = found(os.environ.get("FIREFOX") or "firefox-esr")
        tools = [(firefox, "set FIREFOX, or apt-get install firefox-esr"), node_module("puppeteer-core")]
        return tools, {"firefox": firefox}, []
    driver, browser, display = found("WebKitWebDriver"), mini_browser(), found("xvfb-run")
    tools = [
        (driver, "apt-get install webkit2gtk-driver"),
        (browser, "set MINIBROWSER, or apt-get install libwebkit2gtk-4.1-0"),
        (display, "apt-get install xvfb xauth"),
        node_module("selenium-webdriver"),
    ]
    # WebKitGTK has no headless mode: its window opens in a virtual display.
    return tools, {"webkitDriver": driver, "miniBrowser": browser}, [display, "--auto-servernum"]
