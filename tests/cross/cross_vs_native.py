#!/usr/bin/env python3
"""The program cross-built for other architectures against the native one.

  cross_vs_native.py NATIVE_BUILD [ARCHITECTURE...] [--builds FOLDER]
                     [--count N] [--seed S] [--jobs J] [--plant CASE]

Runs the generated replies through the native program and through each
architecture's, under its qemu, and compares standard output, standard
error and exit status byte for byte. The architectures are those of
cmake/linux/architectures.tsv, by name (every one when none is named), each
built with its tests in FOLDER/NAME (the build folder of the top of the
tree unless told). A build's tests leave the command that runs its program,
as they run it, in program_command.txt; it must start the table's
emulator. For example, after `cmake --workflow --preset test` and
`cmake --workflow --preset armhf`:
  tests/cross/cross_vs_native.py build/debug armhf --count 3000
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "support"))
import compare_platform  # noqa: E402

TABLE = os.path.join(TOP, "cmake", "linux", "architectures.tsv")


def architectures():
    """The table's rows, by name, each a dictionary of its columns as the
    table's heading names them."""
    columns = None
    rows = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("#"):
                heading = line[1:].strip().split("\t")
                if heading[0] == "name":
                    columns = heading
            elif line.strip():
                if columns is None:
                    sys.exit("%s names no columns before its first row" % TABLE)
                row = dict(zip(columns, line.split("\t")))
                rows[row["name"]] = row
    return rows


def program_command(build):
    path = os.path.join(build, "program_command.txt")
    if not os.path.exists(path):
        sys.exit("%s is missing: %s is not built with its tests" % (path, build))
    with open(path) as f:
        return f.read().splitlines()


def main():
    parser = compare_platform.argument_parser(__doc__)
    parser.add_argument("native_build")
    parser.add_argument("architectures", nargs="*", metavar="ARCHITECTURE")
    parser.add_argument("--builds", default=os.path.join(TOP, "build"))
    args = parser.parse_args()
    table = architectures()
    unknown = [name for name in args.architectures if name not in table]
    if unknown:
        parser.error("%s not in %s, which has %s" % (", ".join(unknown), TABLE,
                                                     ", ".join(table)))
    inputs = compare_platform.inputs(args, "linux")
    expected = compare_platform.linux_runs(program_command(args.native_build), inputs, args,
                                           "linux")
    results = []
    for name in args.architectures or list(table):
        build = os.path.join(args.builds, name)
        command = program_command(build)
        if command[0] != table[name]["emulator"]:
            sys.exit("%s runs its program with %s, not %s: it is not a build for %s"
                     % (build, command[0], table[name]["emulator"], name))
        got = compare_platform.run_all(command, inputs, args.jobs)
        results.append(compare_platform.compare(name, inputs, expected, got))
    return compare_platform.verdict(results)


if __name__ == "__main__":
    sys.exit(main())
