#!/usr/bin/env python3
"""A static Linux program against the build machine's own Linux program.

  static_vs_linux.py LINUX_PROGRAM NAME [--count N] [--seed S] [--jobs J]
                     [--plant CASE] -- COMMAND...

Runs the generated replies through LINUX_PROGRAM and through COMMAND, the
static program of the architecture NAME (behind `qemu-<arch> -L
/nonexistent` for another architecture than the machine's, so that no
library at all is there to be found), and compares standard output,
standard error and exit status byte for byte.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import compare_platform  # noqa: E402


def main(argv):
    if "--" not in argv:
        sys.stderr.write(__doc__)
        return 2
    split = argv.index("--")
    command = argv[split + 1:]
    parser = compare_platform.argument_parser(__doc__)
    parser.add_argument("linux_program")
    parser.add_argument("name")
    args = parser.parse_args(argv[1:split])
    if not command:
        parser.error("no command after --")
    inputs = compare_platform.inputs(args, "linux")
    expected = compare_platform.linux_runs([args.linux_program], inputs, args, "linux")
    got = compare_platform.run_all(command, inputs, args.jobs)
    return compare_platform.verdict([compare_platform.compare(args.name, inputs, expected, got)])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
