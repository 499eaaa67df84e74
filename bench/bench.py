#!/usr/bin/env python3
"""Measures each program against a floor program that makes the same reads
and writes in the same order (the answer lines of each pass through a 128-byte
buffer, then the pass's bytes through a 128-byte buffer), doing nothing else.

Instructions come from valgrind's callgrind (repeatable), peak memory from GNU
time's maximum resident set size (median of several runs), throughput from
the processor time of several runs (the least, and for the runs placed by
the scheduler also the median): once with the program and the reader of its
pipe where the scheduler puts them, once with both on one processor. Prints
one table in Markdown; then, where the web leg's tools are, a second one of
the pages against a floor page in Chromium, Firefox and WebKit (web/bench/page_bench.cjs).
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
FLOOR = os.path.join(ROOT, "build", "bench", "floor")
VANTREL_INPUT = b"2001:db8:85a3::8a2e:370:7334\r\n64\r\n"
MORLET_INPUT = b"192.168.1.77\r\n24\r\nno\r\n"
LINES_PER_PASS = 3  # vantrel: address, prefix length, closing line; morlet: address, mask, try again
PASSES = 100_000
FURTHER_PASSES = 1_000
MEMORY_RUNS = 9
TIMING_RUNS = 25


def floor_link_options():
    """The floor is linked as the programs are: static-pie with full RELRO where the build could, else static."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as cache:
        static_pie = "HAVE_STATIC_PIE:INTERNAL=1\n" in cache.read()
    hardening = ["-Wl,-z,relro,-z,now,-z,noexecstack"]
    return (["-fPIE", "-static-pie"] if static_pie else ["-static"]) + hardening


def build():
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    os.makedirs(os.path.dirname(FLOOR), exist_ok=True)
    floor_source = os.path.join(ROOT, "bench", "floor.c")
    subprocess.run(["gcc", "-O2", *floor_link_options(), floor_source, "-o", FLOOR], check=True)


def output_size(command, data):
    return len(subprocess.run(command, input=data, stdout=subprocess.PIPE, check=False).stdout)


def through_pipe(prefix, command, data, environment=None):
    """Runs command with data on standard input and standard output a pipe; returns standard error."""
    child = subprocess.Popen(
        prefix + command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment
    )
    _, err = child.communicate(data)
    return err.decode()


def instructions(command, data, environment=None):
    """Instructions of one run. The C library's start-up reads the whole
    environment, so its size counts for program and floor alike."""
    valgrind = [shutil.which("valgrind"), "--tool=callgrind", "--callgrind-out-file=/dev/null"]
    err = through_pipe(valgrind, command, data, environment)
    return int(re.search(r"Collected : (\d+)", err).group(1))


def peak_kib(command, data):
    runs = [int(through_pipe(["/usr/bin/time", "-f", "%M"], command, data).split()[-1]) for _ in range(MEMORY_RUNS)]
    return statistics.median(runs)


def on_processor(processor):
    """Start-up hook that binds a child to one processor, or None for no binding."""
    if processor is None:
        return None
    return lambda: os.sched_setaffinity(0, {processor})


def processor_seconds(command, answers, processor):
    """One run with input from a file and output through a pipe to cat: the
    processor time, user and system, of the program itself."""
    with open(answers, "rb") as source:
        reader = subprocess.Popen(
            ["cat"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, preexec_fn=on_processor(processor)
        )
        child = subprocess.Popen(command, stdin=source, stdout=reader.stdin, preexec_fn=on_processor(processor))
        reader.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        reader.wait()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed during the throughput runs")
    return usage.ru_utime + usage.ru_stime


def processor_times(program, floor, data, processor=None):
    """Processor times of several runs of each, taken in turns, so that a
    shared machine's changing load falls on both alike."""
    with tempfile.NamedTemporaryFile() as answers:
        answers.write(data)
        answers.flush()
        times = {"program": [], "floor": []}
        for _ in range(TIMING_RUNS):
            for name, command in (("program", program), ("floor", floor)):
                times[name].append(processor_seconds(command, answers.name, processor))
    return times


def passes_per_second(times, estimate):
    return PASSES / estimate(times["program"]), PASSES / estimate(times["floor"])


def floor_command(passes, total_bytes):
    """The floor for a run of passes that writes total_bytes, the same number each pass."""
    if total_bytes % passes != 0:
        sys.exit(f"{total_bytes} bytes do not split evenly over {passes} passes")
    return [FLOOR, str(passes), str(LINES_PER_PASS), str(total_bytes // passes)]


def further_pass(command, floor_for):
    """Instructions of each pass after the first: the difference between a run
    of many passes and a run of one, per pass. floor_for gives the floor's
    command for a number of passes and their input; None for the program."""
    many = b"192.168.1.77\r\n24\r\nyes\r\n" * FURTHER_PASSES + MORLET_INPUT
    many_command = floor_for(FURTHER_PASSES + 1, many) if floor_for else command
    return (instructions(many_command, many) - instructions(command, MORLET_INPUT)) / FURTHER_PASSES


def row(name, program, floor):
    return f"| {name} | {program:,.0f} | {floor:,.0f} | {program / floor:.3f} |"


# What the benchmark needs besides the build's own tools, with its Debian package.
NEEDS = {
    "valgrind": "valgrind",
    "/usr/bin/time": "time",
    "gcc": "gcc",
    "cmake": "cmake",
    "ninja": "ninja-build",
    "g++": "g++",
}


def missing_packages():
    return sorted(
        {
            package
            for tool, package in NEEDS.items()
            if not (os.access(tool, os.X_OK) if tool.startswith("/") else shutil.which(tool))
        }
    )


def main():
    missing = missing_packages()
    if missing:
        print(f"the benchmark needs {', '.join(missing)}: apt-get install {' '.join(missing)}", file=sys.stderr)
        return 1
    build()
    vantrel = [os.path.join(BUILD, "ipv6", "vantrel")]
    morlet = [os.path.join(BUILD, "ipv4", "morlet")]
    many_passes = b"192.168.1.77\r\n24\r\nyes\r\n" * (PASSES - 1) + MORLET_INPUT
    floor_vantrel = floor_command(1, output_size(vantrel, VANTREL_INPUT))
    floor_morlet = floor_command(1, output_size(morlet, MORLET_INPUT))
    floor_passes = floor_command(PASSES, output_size(morlet, many_passes))
    one_processor = max(os.sched_getaffinity(0))
    placed_by_system = processor_times(morlet, floor_passes, many_passes)
    on_one_processor = processor_times(morlet, floor_passes, many_passes, one_processor)
    lines = [
        "| measure | program | floor | ratio |",
        "|---|---:|---:|---:|",
        row(
            "vantrel run: instructions",
            instructions(vantrel, VANTREL_INPUT),
            instructions(floor_vantrel, VANTREL_INPUT),
        ),
        row(
            "morlet one pass: instructions",
            instructions(morlet, MORLET_INPUT),
            instructions(floor_morlet, MORLET_INPUT),
        ),
        row(
            "vantrel run, empty environment: instructions",
            instructions(vantrel, VANTREL_INPUT, {}),
            instructions(floor_vantrel, VANTREL_INPUT, {}),
        ),
        row(
            "morlet one pass, empty environment: instructions",
            instructions(morlet, MORLET_INPUT, {}),
            instructions(floor_morlet, MORLET_INPUT, {}),
        ),
        row(
            f"morlet each further pass: instructions (runs of {FURTHER_PASSES + 1} passes and of 1)",
            further_pass(morlet, None),
            further_pass(floor_morlet, lambda passes, data: floor_command(passes, output_size(morlet, data))),
        ),
        row("vantrel run: peak memory (KiB)", peak_kib(vantrel, VANTREL_INPUT), peak_kib(floor_vantrel, VANTREL_INPUT)),
        row("morlet one pass: peak memory (KiB)", peak_kib(morlet, MORLET_INPUT), peak_kib(floor_morlet, MORLET_INPUT)),
        row(f"morlet {PASSES:,} passes: passes per second", *passes_per_second(placed_by_system, min)),
        row(
            f"morlet {PASSES:,} passes: passes per second, median run",
            *passes_per_second(placed_by_system, statistics.median),
        ),
        row(
            f"morlet {PASSES:,} passes, program and reader on one processor: passes per second",
            *passes_per_second(on_one_processor, min),
        ),
    ]
    print("\n".join(lines))
    print("\n".join(web_rows()))
    return 0


WEB_BUILD = os.path.join(ROOT, "build", "web")
WEB_RUNS = 9
WEB_SESSIONS = (
    ("vantrel", ["2001:db8:85a3::8a2e:370:7334", "64"]),
    ("morlet", ["192.168.1.77", "24", "no"]),
)
# A long answer to morlet's first prompt, then passes typed after it.
LONG_ANSWER_BYTES = 2 * 1024 * 1024
LONG_ANSWER_RUNS = 5
GAP_RUNS = 5
LATER_ANSWERS = ["192.168.1.77", "24", "yes", "192.168.1.77", "24", "yes", "192.168.1.77", "24", "no"]
WEB_ENGINES = ("chromium", "firefox", "webkit")


def engine_command(engine):
    """How the bench starts in the engine: WebKitGTK in a virtual display; None where its tools are missing."""
    if ROOT not in sys.path:
        sys.path.insert(0, ROOT)
    from tools.browser_engines import engine_setup

    tools, plan, runner = engine_setup(engine)
    if not all(os.path.exists(tool) if os.sep in tool else shutil.which(tool) for tool, _ in tools):
        return None
    environment = {"chromium": "CHROMIUM", "firefox": "FIREFOX", "webkitDriver": "WEBKIT_DRIVER"}
    settings = [f"{environment.get(key, 'MINIBROWSER')}={value}" for key, value in plan.items()]
    return runner + ["env", *settings, "node", os.path.join(ROOT, "web", "bench", "page_bench.cjs"), engine]


def web_rows():
    """The pages against a floor page in each engine whose tools are here (web/bench/page_bench.cjs)."""
    if not (shutil.which("em++") and shutil.which("node") and os.path.isdir(os.path.join(ROOT, "web", "node_modules"))):
        return ["", "(the pages not measured: they need emscripten, nodejs and (cd web && npm ci))"]
    subprocess.run(["cmake", "--preset", "web"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "web"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    rows = ["", "| page | page | floor page | ratio |", "|---|---:|---:|---:|"]
    long_rows = ["", "| page | after the long answer | after a 1-byte answer | ratio |", "|---|---:|---:|---:|"]
    gap_rows = ["", "| page, a paste | the longest time between frames (ms) |", "|---|---:|"]
    for engine in WEB_ENGINES:
        command = engine_command(engine)
        if command is None:
            rows.append(f"| {engine}: not measured, its tools missing | | | |")
            continue
        for name, answers in WEB_SESSIONS:
            page = os.path.join(WEB_BUILD, "pages", f"{name}.html")
            done = subprocess.run(command + [str(WEB_RUNS), page, *answers], capture_output=True, text=True)
            rows += done.stdout.splitlines()
        page = os.path.join(WEB_BUILD, "pages", "morlet.html")
        long = [str(LONG_ANSWER_RUNS), page, "--long", str(LONG_ANSWER_BYTES), *LATER_ANSWERS]
        long_rows += subprocess.run(command + long, capture_output=True, text=True).stdout.splitlines()
        for name in ("vantrel", "morlet"):
            page = os.path.join(WEB_BUILD, "pages", f"{name}.html")
            gaps = [str(GAP_RUNS), page, "--gaps"]
            gap_rows += subprocess.run(command + gaps, capture_output=True, text=True).stdout.splitlines()
    return rows + long_rows + gap_rows


if __name__ == "__main__":
    sys.exit(main())
