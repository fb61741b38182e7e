#!/usr/bin/env python3
"""Runs the coprocessor check on the small programs beside this file, and
checks that it passes or fails as each deserves, for the reason it should.

Usage: coprocessor_test.py --checker no_coprocessor.py --objdump OBJDUMP
                           --programs FOLDER
"""

import argparse
import collections
import os
import re
import subprocess
import sys

# A program, whether the check passes on it, and what it must say.
Case = collections.namedtuple("Case", "program passes says")

CASES = [
    # The float is loaded, multiplied and stored by the coprocessor, and
    # converted to an integer under its control word.
    Case(program="with_coprocessor", passes=False,
         says=r"(?s)with_coprocessor\.com holds \d+ coprocessor instructions?.*"
         r"^  \S*scaled\S*: fmul.*^  main: fnstcw"),
    Case(program="unnamed_escape", passes=False,
         says=r"unnamed_escape\.com holds 1 coprocessor instruction.*\n"
         r"  \S*escape\S*: \(bad\) \(d9 d8\)$"),
    Case(program="integer_only", passes=True,
         says=r"integer_only\.com: no coprocessor instruction in its \d+ instructions"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()

    failures = []
    for c in CASES:
        done = subprocess.run([sys.executable, args.checker,
                               "--elf", os.path.join(args.programs, c.program + ".elf"),
                               "--objdump", args.objdump], capture_output=True, text=True)
        said = done.stdout + done.stderr
        if (done.returncode == 0) != c.passes:
            failures.append("%s: the check %s, but should %s:\n%s"
                            % (c.program, "passed" if done.returncode == 0 else "failed",
                               "pass" if c.passes else "fail", said))
        elif not re.search(c.says, said, re.M):
            failures.append("%s: the check does not say /%s/:\n%s" % (c.program, c.says, said))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
