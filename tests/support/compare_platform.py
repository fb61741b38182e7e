"""Runs generated replies through the Linux program and through another
platform's, and compares what each run left, byte for byte: standard
output, standard error and exit status. A comparison script keeps only how
its platform runs the program; the replies, the Linux runs, the line-end
rule, the comparison and its summary are all here:

    parser = compare_platform.argument_parser(__doc__)
    ...
    args = parser.parse_args()
    inputs = compare_platform.inputs(args, "dos")
    expected = compare_platform.linux_runs([linux_program], inputs, args, "dos")
    got = [compare_platform.Run(stdout, stderr, status) for ... in platform runs]
    return compare_platform.verdict([compare_platform.compare("DOS", inputs, expected, got)])
"""

import argparse
import collections
import concurrent.futures
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated_replies import generated_replies  # noqa: E402

# What one run left.
Run = collections.namedtuple("Run", "stdout stderr status")


class Platform(collections.namedtuple("Platform", "input_line_end output_line_end")):
    """How a platform ends lines: in the replies fed to it, as its users
    type them, and in what the program writes to its standard output and
    standard error."""


PLATFORMS = {
    "linux": Platform(input_line_end="\n", output_line_end=b"\n"),
    # DOS and Windows write each line end as a carriage return and a line
    # feed, and their users' lines end so.
    "dos": Platform(input_line_end="\r\n", output_line_end=b"\r\n"),
    "windows": Platform(input_line_end="\r\n", output_line_end=b"\r\n"),
    # The page's run() takes whatever text its host hands it; lines ended
    # as a DOS or Windows file ends them ask the most of the reader. It
    # gives back the program's own line ends.
    "web": Platform(input_line_end="\r\n", output_line_end=b"\n"),
}

# How many differing cases a comparison shows in full.
SHOWN = 10
# How much of a long reply, or of output or errors around where they
# differ, a difference shows.
EXCERPT = 160


def argument_parser(doc):
    """The options every comparison takes, beside its own arguments."""
    parser = argparse.ArgumentParser(description=doc,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=3000, help="how many replies (3000)")
    parser.add_argument("--seed", type=int, default=1, help="of the random replies (1)")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)),
                        help="Linux runs at once (one a core)")
    parser.add_argument("--plant", type=int, metavar="CASE",
                        help="spoil one byte of what Linux wrote for case CASE (counted from "
                        "0), to see the comparison fail")
    return parser


def inputs(args, platform):
    """The generated replies, as the platform's users end their lines."""
    return generated_replies(args.count, args.seed, PLATFORMS[platform].input_line_end)


def run_once(command, data):
    """What a run of `command` left, with `data` as its standard input and
    no terminal named, as a script runs it."""
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    done = subprocess.run(command, input=data, capture_output=True, env=env, check=False,
                          timeout=120)
    return Run(done.stdout, done.stderr, done.returncode)


def run_all(command, inputs, jobs):
    """What a run of `command` left for each input, `jobs` runs at once."""
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(lambda data: run_once(command, data), inputs))


def as_written_on(platform, run):
    """A Linux run as the program writes it on `platform`."""
    end = PLATFORMS[platform].output_line_end
    return Run(run.stdout.replace(b"\n", end), run.stderr.replace(b"\n", end), run.status)


def plant(runs, case):
    """`runs` with the last byte of case `case`'s output changed."""
    spoiled = list(runs)
    stdout = runs[case].stdout or b"\n"
    spoiled[case] = runs[case]._replace(stdout=stdout[:-1] + bytes([stdout[-1] ^ 1]))
    return spoiled


def linux_runs(command, inputs, args, platform):
    """What the Linux program `command` leaves for each input, as written on
    `platform`: what the platform's runs must leave."""
    runs = [as_written_on(platform, run) for run in run_all(command, inputs, args.jobs)]
    return plant(runs, args.plant) if args.plant is not None else runs


def excerpt(data):
    """The start and end of a long text: a banner is at the start, a
    reply's estimate or error at the end."""
    if len(data) <= EXCERPT:
        return repr(data)
    return "%r ... (%d bytes) ... %r" % (data[:EXCERPT // 4], len(data), data[-EXCERPT:])


def show_difference(label, number, data, want, got):
    print("%s differs on case %d, %s:" % (label, number, excerpt(data)))
    for field in Run._fields:
        mine, linux = getattr(got, field), getattr(want, field)
        if mine == linux:
            continue
        if field == "status":
            print("  status %d, Linux %d" % (mine, linux))
            continue
        at = next((i for i, (a, b) in enumerate(zip(mine, linux)) if a != b),
                  min(len(mine), len(linux)))
        print("  %s differs from byte %d (%d bytes, Linux %d)"
              % (field, at, len(mine), len(linux)))
        around = slice(max(0, at - EXCERPT // 2), at + EXCERPT // 2)
        print("    %s: %r" % (label, mine[around]))
        print("    Linux: %r" % linux[around])


def compare(label, inputs, expected, got):
    """Compares the platform's runs with Linux's, case by case; shows the
    first few that differ and a summary. True when all are the same."""
    if len(got) != len(inputs):
        print("%s: %d cases, but %d runs came back" % (label, len(inputs), len(got)))
        return False
    differ = 0
    for number, (data, want, run) in enumerate(zip(inputs, expected, got)):
        if run != want:
            differ += 1
            if differ <= SHOWN:
                show_difference(label, number, data, want, run)
    print("%s: %d cases: %d identical to Linux (output, errors, status), %d differ" % (
        label, len(inputs), len(inputs) - differ, differ))
    return differ == 0


def verdict(results):
    """The exit status of a comparison script: 0 when every comparison it
    made found no difference."""
    return 0 if all(results) else 1
