"""Runs a link whose linker traces its inputs (-Wl,-t,-t for GNU ld, -Wl,--trace for wasm-ld) and keeps
that trace in a file of its own: the record of what went into the program, which third_party.py reads.

    python3 -B link_record.py RECORD LINK-COMMAND...

The link's other output and its exit status pass through; a failed link leaves no record.
"""
import os
import subprocess
import sys


def main():
    record, command = sys.argv[1], sys.argv[2:]
    done = subprocess.run(command, stdout=subprocess.PIPE)
    if done.returncode != 0:
        sys.stdout.buffer.write(done.stdout)
        if os.path.exists(record):
            os.remove(record)
        return done.returncode
    os.makedirs(os.path.dirname(record) or ".", exist_ok=True)
    with open(record + ".new", "wb") as out:
        out.write(done.stdout)
    os.replace(record + ".new", record)
    return 0


if __name__ == "__main__":
    sys.exit(main())
