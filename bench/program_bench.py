#!/usr/bin/env python3
"""Whole-run costs of zembrisk against plain baselines, every run spawned
directly by this script (no shell between it and the program):

  (a) instructions of the example run (900 bytes at 12 CPS) under callgrind,
      against a minimal C program holding the same dialogue through stdio;
  (b) a reply of 100 million digits, from the file and through a pipe, each
      run timed against cat reading the same input the same way: the two
      alternate, run after run, so both meet the same load of a shared
      machine, and the medians are compared;
  (c) the peak memory that reply takes beyond a short run's.

  python3 bench/program_bench.py [--runs N]

Prints each figure with the way it was taken; exits 1 when a bound is
broken, 2 when the bench itself cannot run. ZEMBRISK_BENCH_BUILD picks the
build folder (default build/program-bench, a folder of its own: another
configuration in it would be thrown away), CC and CXX the compilers
(default gcc and g++).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIGIT_COUNT = 100_000_000
EXAMPLE = b"900\n12\n"
EXAMPLE_LINE = b"Transfer will take approximately 1.250000 minutes."
LONG_LINE = re.compile(rb"Transfer will take approximately .* seconds\.\r?\n?$")

# The long reply from the file may take at most this many times cat's wall
# time; through a pipe, where both readers wait on the writer, the same.
FILE_BOUND = 1.3
PIPE_BOUND = 1.3
# Beyond a short run's peak: the reply streams through a fixed block.
EXTRA_MEMORY_BOUND_KIB = 2048

HOW_TIMED = ("median of {runs} runs alternating with the baseline; wall: "
             "time.perf_counter around Popen and os.wait4; processor: user + "
             "system time from os.wait4")


class BenchError(Exception):
    """The bench could not run (a tool missing, a build failing)."""


def run_quiet(command, log):
    with open(log, "wb") as out:
        if subprocess.run(command, stdout=out, stderr=subprocess.STDOUT).returncode != 0:
            with open(log, "rb") as text:
                sys.stderr.buffer.write(text.read())
            raise BenchError(f"{command[0]} failed: {' '.join(command)}")


def build(work):
    """Both programs at -O2 against the shared C library."""
    folder = os.environ.get("ZEMBRISK_BENCH_BUILD", os.path.join(REPO, "build", "program-bench"))
    cc = os.environ.get("CC", "gcc")
    cxx = os.environ.get("CXX", "g++")
    for tool in ("cmake", "valgrind", "cat", "/usr/bin/time", cc, cxx):
        if shutil.which(tool) is None:
            raise BenchError(f"{tool} is needed")
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    run_quiet(["cmake", "-S", REPO, "-B", folder, *generator, "-DCMAKE_BUILD_TYPE=Release",
               f"-DCMAKE_CXX_COMPILER={cxx}", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG",
               "-DZEMBRISK_TESTS=OFF", "-DZEMBRISK_BENCHMARKS=OFF"],
              os.path.join(work, "configure.log"))
    run_quiet(["cmake", "--build", folder, "--target", "zembrisk"],
              os.path.join(work, "build.log"))
    program = next((p for p in (os.path.join(folder, "zembrisk"),
                                os.path.join(folder, "estimator", "zembrisk"))
                    if os.access(p, os.X_OK)), None)
    if program is None:
        raise BenchError("the build made no zembrisk")
    reference = os.path.join(work, "minimal_reference")
    run_quiet([cc, "-O2", "-I" + os.path.join(folder, "generated"), "-o", reference,
               os.path.join(REPO, "bench", "minimal_reference.c")],
              os.path.join(work, "reference.log"))
    return program, reference


def spawn(command, stdin, stdout):
    # A session of its own, so that the screen clear finds no terminal and
    # leaves the caller's screen alone; cat runs the same way.
    return subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL,
                            start_new_session=True)


def reap(process):
    """Waits for `process`; gives its status and resource usage."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage


def timed_from_file(command, path):
    """One whole run reading `path` as its standard input: (wall, processor)
    seconds."""
    with open(path, "rb") as source, open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        process = spawn(command, source, sink)
        _, usage = reap(process)
        wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime


def timed_through_pipe(command, path):
    """One whole run reading `path` through a pipe that cat fills: wall
    seconds until both have ended, and the reader's processor seconds."""
    with open(path, "rb") as source, open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        writer = spawn(["cat"], source, subprocess.PIPE)
        reader = spawn(command, writer.stdout, sink)
        writer.stdout.close()
        _, usage = reap(reader)
        reap(writer)
        wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime


def peak_kib(program, path, work):
    """The program's peak resident KiB over one run reading `path`. Taken by
    GNU time rather than from this script's own wait: a child's peak counts
    the pages of whatever forked it, and this script's are many."""
    record = os.path.join(work, "peak")
    with open(path, "rb") as source:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", record, program], stdin=source,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       start_new_session=True)
    with open(record) as text:
        return int(text.read().split()[-1])


def alternate(timer, baseline, program, path, runs):
    """Medians of `runs` runs of each, one right after the other."""
    times = {"baseline": [], "program": []}
    for _ in range(runs):
        for name, command in (("baseline", baseline), ("program", program)):
            wall, processor = timer(command, path)
            times[name].append((wall, processor))
    return {name: (statistics.median(w for w, _ in pairs),
                   statistics.median(p for _, p in pairs))
            for name, pairs in times.items()}


def instructions(command, work, name):
    """Instructions of one example run under callgrind, and its output."""
    output = os.path.join(work, name + ".out")
    log = os.path.join(work, name + ".valgrind")
    with open(output, "wb") as out, open(log, "wb") as err:
        process = subprocess.Popen(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
            stdin=subprocess.PIPE, stdout=out, stderr=err, start_new_session=True)
        process.communicate(EXAMPLE)
    with open(log, "rb") as text:
        found = re.search(rb"^==\d+== Collected : (\d+)$", text.read(), re.MULTILINE)
    if found is None:
        raise BenchError("callgrind gave no count")
    with open(output, "rb") as text:
        return int(found.group(1)), text.read()


def write_long_reply(path):
    pattern = b"3141592653"
    with open(path, "wb") as out:
        out.write(b"0.")
        chunk = pattern * (1 << 16)
        left = DIGIT_COUNT
        while left > 0:
            out.write(chunk[:left])
            left -= min(left, len(chunk))
        out.write(b"\n12\n")


def milliseconds(seconds):
    return f"{seconds * 1000:.2f} ms"


def report_times(way, medians, bound, runs, failures):
    program_wall, program_processor = medians["program"]
    cat_wall, cat_processor = medians["baseline"]
    wall_ratio = program_wall / cat_wall
    print(f"100 million digits {way}: wall zembrisk {milliseconds(program_wall)}, "
          f"cat {milliseconds(cat_wall)} ({wall_ratio:.2f} times); processor zembrisk "
          f"{milliseconds(program_processor)}, cat {milliseconds(cat_processor)} "
          f"({program_processor / cat_processor:.2f} times)")
    print(f"    taken as: {HOW_TIMED.format(runs=runs)}")
    if wall_ratio > bound:
        failures.append(f"zembrisk takes more than {bound} times cat's wall time over the long "
                        f"reply {way}")


def bench(runs):
    failures = []
    with tempfile.TemporaryDirectory() as work:
        program, reference = build(work)

        program_count, program_out = instructions([program], work, "program")
        reference_count, reference_out = instructions([reference], work, "reference")
        for name, out in (("zembrisk", program_out), ("the minimal C reference", reference_out)):
            if out.rstrip().splitlines()[-1:] != [EXAMPLE_LINE]:
                failures.append(f"{name} did not end its example run with: "
                                f"{EXAMPLE_LINE.decode()}")
        print(f"example run, instructions: zembrisk {program_count}, "
              f"minimal C reference {reference_count}")
        print("    taken as: callgrind's collected instructions of one whole run, "
              "standard input a pipe")
        if program_count > reference_count:
            failures.append("zembrisk costs more instructions than the minimal C reference")

        long_reply = os.path.join(work, "long_reply")
        write_long_reply(long_reply)
        # Once first, checked, and to bring the file into the page cache.
        with open(long_reply, "rb") as source:
            checked = subprocess.run([program], stdin=source, capture_output=True,
                                     start_new_session=True)
        if checked.returncode != 0:
            failures.append(f"zembrisk failed on the long reply (status {checked.returncode})")
        if not LONG_LINE.search(checked.stdout):
            failures.append("zembrisk wrote no result line for the long reply")

        # A pipe costs any reader more than reading the file itself does, so
        # each way in is held against cat taking the same way in.
        cat = ["cat"]
        report_times("from the file",
                     alternate(timed_from_file, cat, [program], long_reply, runs),
                     FILE_BOUND, runs, failures)
        report_times("through a pipe",
                     alternate(timed_through_pipe, cat, [program], long_reply, runs),
                     PIPE_BOUND, runs, failures)

        example = os.path.join(work, "example")
        with open(example, "wb") as out:
            out.write(EXAMPLE)
        short_peak = peak_kib(program, example, work)
        long_peak = peak_kib(program, long_reply, work)
        print(f"peak memory: long reply {long_peak} KiB, short run {short_peak} KiB "
              f"(+{long_peak - short_peak} KiB)")
        print("    taken as: GNU time's maximum resident set of one whole run of each")
        if long_peak - short_peak > EXTRA_MEMORY_BOUND_KIB:
            failures.append(f"the long reply takes more than {EXTRA_MEMORY_BOUND_KIB} KiB "
                            "beyond a short run")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=21,
                        help="timed runs of each program, alternating (default 21)")
    arguments = parser.parse_args()
    os.environ["LC_ALL"] = "C"
    try:
        failures = bench(max(1, arguments.runs))
    except BenchError as error:
        print(f"program_bench: {error}", file=sys.stderr)
        return 2
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print("all bounds held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
