"""The project's test scripts, run as modules of this package."""

import os
import signal

# The tools whose words the scripts read (readelf, strace, lintian, ...) speak
# them in the C locale, whatever the user's: a translated message never
# matches. Set before any script starts a tool, and inherited by each.
os.environ["LC_ALL"] = "C"
os.environ.pop("LANGUAGE", None)

# A script started with Ctrl+C ignored (a background job of a shell without
# job control) would hand that on to every program it starts, whose Ctrl+C
# the fault runs test: they start with it at its default, as from a terminal.
signal.signal(signal.SIGINT, signal.default_int_handler)
