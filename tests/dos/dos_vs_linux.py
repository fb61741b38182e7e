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
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from generated_replies import generated_replies  # noqa: E402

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


def compare(args):
    replies = generated_replies(args.count, args.seed, "\r\n")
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
