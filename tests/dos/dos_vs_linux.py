#!/usr/bin/env python3
"""The DOS program against the Linux one, outside ctest (a few minutes).

  dos_vs_linux.py compare LINUX_PROGRAM RUNCASES.COM ZEMBRISK.COM [--count N] [--seed S]
      Generates N pairs of replies (edge cases of both formats and of the
      estimate, then random ones), runs each through the Linux program and,
      all in one DOSBox session, through the DOS program, and compares
      standard output (line ends aside) and exit status.

  dos_vs_linux.py time RUNCASES.COM ZEMBRISK.COM REPLY_FILE
      Times the reply in REPLY_FILE (with a rate of 1) in DOSBox at
      cycles=max and at cycles=fixed 20000, by the BIOS clock inside DOS.

Run from the top of the repository after `cmake --workflow --preset dos`
and a Linux build, for example:
  tests/dos/dos_vs_linux.py compare build/debug/zembrisk \\
      build/dos/tests/dos/runcases.com build/dos/zembrisk.com --count 3000
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS_PER_SECOND = 1193182 / 65536


def session(runner, program, inputs, cycles="max"):
    """Runs the DOS program once per input in one DOSBox session; gives
    (output, status, ticks) for each."""
    with tempfile.TemporaryDirectory(prefix="zembrisk_dos_") as work:
        shutil.copy(runner, os.path.join(work, "RUNCASES.COM"))
        shutil.copy(program, os.path.join(work, "PROGRAM.COM"))
        plan = []
        for i, text in enumerate(inputs):
            os.mkdir(os.path.join(work, str(i)))
            with open(os.path.join(work, str(i), "IN"), "wb") as f:
                f.write(text.encode("latin-1"))
            plan.append("%d io C:\\PROGRAM.COM \r\n" % i)
        with open(os.path.join(work, "PLAN"), "w", newline="") as f:
            f.write("".join(plan))
        with open(os.path.join(HERE, "session.conf")) as f:
            conf = f.read()
        conf = conf.replace("@CYCLES@", cycles).replace("@MOUNTS@", 'mount c "%s"' % work)
        with open(os.path.join(work, "dosbox.conf"), "w") as f:
            f.write(conf)
        env = dict(os.environ, HOME=work, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["dosbox", "-conf", "dosbox.conf", "-exit"], cwd=work, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=3600)
        results = []
        for i in range(len(inputs)):
            folder = os.path.join(work, str(i))
            with open(os.path.join(folder, "RC")) as f:
                fields = f.read().split()
            with open(os.path.join(folder, "OUT"), "rb") as f:
                output = f.read().decode("latin-1")
            results.append((output, int(fields[1]), int(fields[2])))
        return results


def linux_run(program, text):
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    done = subprocess.run([program], input=text.encode("latin-1"), capture_output=True, env=env,
                          check=False, timeout=60)
    return done.stdout.decode("latin-1"), done.returncode


def edge_replies():
    """Replies at the edges: of the single and extended formats, of the
    estimate's units, of the reply syntax."""
    numbers = [
        "0", "-0", "1", "-1", "60", "59", "3540", "3541", "3599.99", "3600", "59.9999", "60.0001",
        "1.4e-45", "1.401298464324817e-45", "7e-46", "7.006492321624085e-46", "1.17549435e-38",
        "1.1754942e-38", "3.4028235e38", "3.40282357e38", "3.4028236e38", "1.7014118e38",
        "1.70141173e38", "6.8056473e38", "1e4932", "1.18973149535723176e4932", "1.2e4932",
        "1e-4951", "3.6e-4951", "3.7e-4951", "1e-4952", "1e5000", "-1e5000", "1e-5000",
        "+INF", "-INF", "+NAN", "-NAN", "INF", "+inf", "abc", "1,000", "6e2", "6E2", "6e", "6e+",
        ".5", "5.", ".", "-", "+", "0.000000000000000000000000000000000000001", "123456789012",
        "999999999999", "1000000000000", "16777216", "16777217", "0.1", "0.2", "0.3", "1e30",
        "1e-30", "1e-20", "1e10", "100", "12", "900", "625",
    ]
    replies = []
    for size in numbers:
        for cps in ["1", "12", "60", "0", "-1", "1e-20", "1e10", "+INF", "0.5", "3.4e38"]:
            replies.append("%s %s\r\n" % (size, cps))
    return replies


def random_number(rng):
    kind = rng.randrange(6)
    sign = rng.choice(["", "", "-", "+"])
    if kind == 0:
        return sign + str(rng.randrange(10 ** rng.randrange(1, 20)))
    if kind == 1:
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 30)))
        point = rng.randrange(len(digits) + 1)
        return sign + digits[:point] + "." + digits[point:]
    if kind == 2:
        mantissa = "%d.%d" % (rng.randrange(1, 10), rng.randrange(10 ** 9))
        return sign + mantissa + "e" + str(rng.randrange(-60, 60))
    if kind == 3:
        mantissa = "%d.%d" % (rng.randrange(1, 10), rng.randrange(10 ** 18))
        return sign + mantissa + "e" + str(rng.randrange(-4960, 4940))
    if kind == 4:
        # A single written out with all its digits.
        exponent = rng.randrange(-149, 128)
        return sign + repr(rng.randrange(1, 1 << 24) * 2.0 ** (exponent - 23))
    return sign + "".join(rng.choice("0123456789") for _ in range(rng.randrange(20, 400))) + \
        "e-" + str(rng.randrange(0, 500))


def compare(args):
    rng = random.Random(args.seed)
    replies = edge_replies()
    while len(replies) < args.count:
        replies.append("%s %s\r\n" % (random_number(rng), random_number(rng)))
    replies = replies[:args.count]
    dos = session(args.runner, args.dos_program, replies)
    differ = 0
    for text, (dos_output, dos_status, _) in zip(replies, dos):
        linux_output, linux_status = linux_run(args.linux_program, text)
        if dos_output.replace("\r\n", "\n") != linux_output or dos_status != linux_status:
            differ += 1
            if differ <= 10:
                print("differs: %r: DOS %d %r, Linux %d %r" % (
                    text, dos_status, dos_output[-80:], linux_status, linux_output[-80:]))
    print("%d cases: %d identical on DOS and Linux, %d differ" % (
        len(replies), len(replies) - differ, differ))
    return 1 if differ else 0


def time_reply(args):
    with open(args.reply_file) as f:
        reply = f.read().strip()
    for cycles in ["max", "fixed 20000"]:
        (output, status, ticks), = session(args.runner, args.dos_program, [reply + " 1\r\n"], cycles)
        print("cycles=%s: %.2f s (%d ticks), status %d, %s" % (
            cycles, ticks / TICKS_PER_SECOND, ticks, status, output.strip().splitlines()[-1]))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    c = commands.add_parser("compare")
    c.add_argument("linux_program")
    c.add_argument("runner")
    c.add_argument("dos_program")
    c.add_argument("--count", type=int, default=3000)
    c.add_argument("--seed", type=int, default=1)
    t = commands.add_parser("time")
    t.add_argument("runner")
    t.add_argument("dos_program")
    t.add_argument("reply_file")
    args = parser.parse_args()
    return compare(args) if args.command == "compare" else time_reply(args)


if __name__ == "__main__":
    sys.exit(main())
