#!/usr/bin/env python3
"""A platform whose program one command line runs, against Linux.

  compare_command.py PLATFORM LABEL LINUX_PROGRAM [--count N] [--seed S]
                     [--jobs J] [--plant CASE] -- COMMAND...

Runs the generated replies, with PLATFORM's line ends, through the
build machine's LINUX_PROGRAM and through COMMAND (a static program behind
`qemu-<arch> -L /nonexistent`, or a Windows program behind wine), and
compares standard output, standard error and exit status byte for byte,
the Linux runs written as PLATFORM writes them. LABEL names the platform
in the summary.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_platform  # noqa: E402


def main(argv):
    if "--" not in argv:
        sys.stderr.write(__doc__)
        return 2
    split = argv.index("--")
    command = argv[split + 1:]
    parser = compare_platform.argument_parser(__doc__)
    parser.add_argument("platform", choices=sorted(compare_platform.PLATFORMS))
    parser.add_argument("label")
    parser.add_argument("linux_program")
    args = parser.parse_args(argv[1:split])
    if not command:
        parser.error("no command after --")
    inputs = compare_platform.inputs(args, args.platform)
    expected = compare_platform.linux_runs([args.linux_program], inputs, args, args.platform)
    got = compare_platform.run_all(command, inputs, args.jobs)
    return compare_platform.verdict([compare_platform.compare(args.label, inputs, expected, got)])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
