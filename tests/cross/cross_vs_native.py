#!/usr/bin/env python3
"""The program cross-built for other architectures against the native one.

  cross_vs_native.py NATIVE_BUILD CROSS_BUILD... [--count N] [--seed S] [--jobs J]

Generates N pairs of replies (edge cases of both formats and of the
estimate, then random ones), runs each through the program of every build
folder (a cross build's under its emulator, as its tests run it) and
compares standard output, standard error and exit status byte for byte
with the native program's. Each build folder must have been built with its
tests, which leave the command that runs the program in
program_command.txt. For example, after `cmake --workflow --preset test`
and `cmake --workflow --preset armhf`:
  tests/cross/cross_vs_native.py build/debug build/armhf --count 3000
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from generated_replies import generated_replies  # noqa: E402


def program_command(build):
    with open(os.path.join(build, "program_command.txt")) as f:
        return f.read().splitlines()


def run(command, text):
    """Standard output, standard error and exit status of one run, with no
    terminal named, as a script would run it."""
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    done = subprocess.run(command, input=text.encode("latin-1"), capture_output=True, env=env,
                          check=False, timeout=120)
    return done.stdout, done.stderr, done.returncode


def run_all(command, replies, jobs):
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(lambda text: run(command, text), replies))


def report_difference(build, text, ours, theirs):
    """The reply, and each of output, errors and status that differ (the
    end of a long text, where the banner is not)."""
    print("%s differs on %r:" % (build, text[:200]))
    for name, mine, native in zip(["output", "errors", "status"], ours, theirs):
        if mine != native:
            if name != "status":
                mine, native = mine[-120:], native[-120:]
            print("  %s %r, native %r" % (name, mine, native))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("native_build")
    parser.add_argument("cross_builds", nargs="+")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    replies = generated_replies(args.count, args.seed, "\n")
    native = run_all(program_command(args.native_build), replies, args.jobs)
    failed = False
    for build in args.cross_builds:
        runs = run_all(program_command(build), replies, args.jobs)
        differ = 0
        for text, ours, theirs in zip(replies, runs, native):
            if ours != theirs:
                differ += 1
                if differ <= 10:
                    report_difference(build, text, ours, theirs)
        print("%s: %d cases: %d identical to %s (output, errors, status), %d differ" % (
            build, len(replies), len(replies) - differ, args.native_build, differ))
        failed = failed or differ != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
