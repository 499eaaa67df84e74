#!/usr/bin/env python3
"""Runs a command while listening on the accessibility bus (AT-SPI, with
pyatspi, as a screen reader does) for every text inserted into or deleted
from an object, and every object that takes the focus, then writes what it
heard: each event's time, kind, text (for a focus, the object's
description, which a screen reader says with it), role, and the live
setting of the nearest live region it is in.

Run by Debian's own Python, which has pyatspi, inside the session bus and
display that tests/web/screen_reader.py starts; it needs nothing of the
project's.

usage: screen_reader_listener.py EVENTS.json COMMAND...
"""
import json
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

# After the command ends, the time the bus takes to deliver its last events.
SETTLE_S = 1.0


def live_of(accessible):
    """The live setting of the nearest object with one, the object itself first; None outside any."""
    while accessible is not None:
        attributes = dict(a.split(":", 1) for a in accessible.getAttributes() if ":" in a)
        if "container-live" in attributes or "live" in attributes:
            return attributes.get("live") or attributes.get("container-live")
        accessible = accessible.parent
    return None


def main():
    out_path, command = sys.argv[1], sys.argv[2:]
    events = []

    def heard(event):
        try:
            role, live = event.source.getRoleName(), live_of(event.source)
        except Exception as error:  # an object gone before it was asked: kept as such
            role, live = f"gone: {error}", None
        events.append(
            {"time": time.time(), "type": event.type, "text": str(event.any_data), "role": role, "live": live}
        )

    def focused(event):
        if not event.detail1:
            return
        try:
            role, description = event.source.getRoleName(), event.source.description
        except Exception as error:  # an object gone before it was asked: kept as such
            role, description = f"gone: {error}", ""
        events.append({"time": time.time(), "type": "focus", "text": description, "role": role, "live": None})

    pyatspi.Registry.registerEventListener(heard, "object:text-changed:insert", "object:text-changed:delete")
    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    said = []

    def watch():
        said.extend(process.stdout.read().splitlines())
        process.wait()
        time.sleep(SETTLE_S)
        GLib.idle_add(pyatspi.Registry.stop)

    threading.Thread(target=watch, daemon=True).start()
    pyatspi.Registry.start()
    with open(out_path, "w") as out:
        json.dump({"exit_code": process.returncode, "said": said, "events": events}, out)


if __name__ == "__main__":
    main()
