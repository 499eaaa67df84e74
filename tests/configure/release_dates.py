#!/usr/bin/env python3
"""The release date's calendar arithmetic in CMake (release_date_of, in
cmake/configure/release_date.cmake) against Python's calendar: the ISO date,
rpm's date, the year and the seconds since 1970 of changelog trailer lines
across leap days, century years and the ends of months and years; and a
trailer whose weekday is not its date's stops the configure."""
import argparse
import datetime
import os
import subprocess
import sys
import tempfile

from tests.harness import Results

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATES = [
    datetime.datetime(1970, 1, 1, 0, 0, 0),
    datetime.datetime(1970, 3, 1, 12, 0, 0),
    datetime.datetime(1999, 12, 31, 23, 59, 59),
    datetime.datetime(2000, 2, 29, 8, 30, 0),
    datetime.datetime(2000, 3, 1, 0, 0, 1),
    datetime.datetime(2024, 2, 29, 23, 0, 0),
    datetime.datetime(2026, 1, 31, 6, 7, 8),
    datetime.datetime(2026, 12, 22, 12, 0, 0),
    datetime.datetime(2100, 2, 28, 1, 2, 3),
    datetime.datetime(2100, 3, 1, 4, 5, 6),
    datetime.datetime(2400, 2, 29, 10, 0, 0),
]


def trailer(date, weekday=None):
    weekday = weekday or date.strftime("%a")
    return f" -- The subnet calculators authors <a@example.org>  {weekday}, {date:%d %b %Y %H:%M:%S} +0000"


def release_values(cmake, script, line):
    """(exit code, the four values or the error) of release_date_of for one trailer line."""
    done = subprocess.run([cmake, "-D", f"TRAILER={line}", "-P", script], capture_output=True, text=True)
    return done.returncode, (done.stdout + done.stderr).strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()
    checks = Results()
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "release_dates.cmake")
        with open(script, "w", encoding="utf-8") as out:
            out.write(f'include("{SOURCE}/cmake/configure/release_date.cmake")\nrelease_date_of("${{TRAILER}}")\n')
            out.write('message("${RELEASE_DATE}|${RELEASE_RPM_DATE}|${RELEASE_YEAR}|${RELEASE_EPOCH}")\n')
        for date in DATES:
            code, printed = release_values(args.cmake, script, trailer(date))
            epoch = int(date.replace(tzinfo=datetime.timezone.utc).timestamp())
            want = f"{date:%Y-%m-%d}|{date:%a %b %d %Y}|{date.year}|{epoch}"
            checks.expect(f"{date}", None if code == 0 and printed == want else f"got {printed!r}, want {want!r}")
        wrong = trailer(DATES[-1], weekday="Mon")
        code, printed = release_values(args.cmake, script, wrong)
        said = f"is a {DATES[-1]:%a}"
        checks.expect("a weekday that is not the date's", None if code != 0 and said in printed else printed)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
