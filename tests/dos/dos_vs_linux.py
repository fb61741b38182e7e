#!/usr/bin/env python3
"""The DOS program against the Linux one: the test dos_vs_linux of the DOS
build (`ctest --test-dir build/dos -R dos_vs_linux`).

  dos_vs_linux.py compare LINUX_PROGRAM RUNCASES.COM ZEMBRISK.COM
                  [--count N] [--seed S] [--jobs J] [--plant CASE]
      Runs the generated replies through the Linux program and, all in
      one DOSBox session, through the DOS program, and compares standard
      output, standard error and exit status byte for byte, each line end
      of Linux's a carriage return and a line feed on DOS.

  dos_vs_linux.py time RUNCASES.COM ZEMBRISK.COM REPLY_FILE
      Times the reply in REPLY_FILE (with a rate of 1) in DOSBox at
      cycles=max and at cycles=fixed 20000, by the BIOS clock inside DOS.

By hand, from the top of the repository after `cmake --workflow --preset
dos` (which builds the Linux program beside the DOS one), for example:
  tests/dos/dos_vs_linux.py compare build/dos/tests/dos/linux/zembrisk \\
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
import compare_platform  # noqa: E402

TICKS_PER_SECOND = 1193182 / 65536


def session(runner, program, inputs, cycles="max"):
    """Runs the DOS program once per input (bytes) in one DOSBox session;
    gives (run, ticks) for each."""
    with tempfile.TemporaryDirectory(prefix="zembrisk_dos_") as work:
        shutil.copy(runner, os.path.join(work, "RUNCASES.COM"))
        shutil.copy(program, os.path.join(work, "PROGRAM.COM"))
        plan = []
        for i, data in enumerate(inputs):
            os.mkdir(os.path.join(work, str(i)))
            with open(os.path.join(work, str(i), "IN"), "wb") as f:
                f.write(data)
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
                output = f.read()
            with open(os.path.join(folder, "ERR"), "rb") as f:
                errors = f.read()
            results.append((compare_platform.Run(output, errors, int(fields[1])), int(fields[2])))
        return results


def compare(args):
    inputs = compare_platform.inputs(args, "dos")
    expected = compare_platform.linux_runs([args.linux_program], inputs, args, "dos")
    got = [run for run, _ in session(args.runner, args.dos_program, inputs)]
    return compare_platform.verdict([compare_platform.compare("DOS", inputs, expected, got)])


def time_reply(args):
    with open(args.reply_file) as f:
        reply = f.read().strip()
    for cycles in ["max", "fixed 20000"]:
        (run, ticks), = session(args.runner, args.dos_program,
                                [(reply + " 1\r\n").encode("latin-1")], cycles)
        print("cycles=%s: %.2f s (%d ticks), status %d, %s" % (
            cycles, ticks / TICKS_PER_SECOND, ticks, run.status,
            run.stdout.decode("latin-1").strip().splitlines()[-1]))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    c = commands.add_parser("compare", parents=[compare_platform.argument_parser(None)],
                            add_help=False)
    c.add_argument("linux_program")
    c.add_argument("runner")
    c.add_argument("dos_program")
    t = commands.add_parser("time")
    t.add_argument("runner")
    t.add_argument("dos_program")
    t.add_argument("reply_file")
    args = parser.parse_args()
    return compare(args) if args.command == "compare" else time_reply(args)


if __name__ == "__main__":
    sys.exit(main())
