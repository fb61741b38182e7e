#!/usr/bin/env python3
"""Runs the segment budget check on the small programs beside this file,
and on their build with one file changed, and checks that it passes or
fails as each deserves, for the reason it should.

Usage: segment_budget_test.py --checker segment_budget.py --readelf READELF
                              --programs FOLDER
(run in the top of the build, where the link maps' paths start)
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Program, whether the check passes, and what it must say.
CASES = [
    # The part reached through a pointer, from an archive member named on
    # the same line as its reason, sets the peak; the one called directly
    # comes from a member named on a line of its own.
    ("good", True, r"deepest path main > reached_by_pointer$"),
    ("recursion", False, r"recursion through int (ping|pong)\(int\): the stack depth has no bound"),
    ("big_frame", False, r"(?s)deepest path main > huge_frame.*less than 8192"),
    ("big_frame_by_pointer", False, r"(?s)deepest path main > huge_frame.*less than 8192"),
    ("no_target", False, r"int main\(\) makes an indirect call, but no function's address is taken"),
]

# The programs' build with one file changed, as a link map of a layout
# the check cannot read, or an object built without stack usage, would
# leave it: program, the file in the programs' folder, what to strike from
# it, and what the check must say.
DOCTORED = [
    # A link map that misses the archive member of the function reached
    # only through a pointer: that call must not count as nothing.
    ("big_frame_by_pointer", "big_frame_by_pointer.map", r"^\S*tiny\.lib\(huge\.cpp\.obj\).*\n",
     r"takes the address of _Z10huge_framei, but no object reports its frame"),
    # A function reached, defined in an object whose call graph lacks the
    # stack usage.
    ("good", "CMakeFiles/budget_fixture_parts_of_a_long_name.dir/direct.cpp.ci",
     r"\\n\d+ bytes \(static\)",
     r"int called_directly\(int\) has no stack-usage record"),
    # The same, of the function reached through a pointer.
    ("good", "CMakeFiles/tiny.dir/pointed.cpp.ci", r"\\n\d+ bytes \(static\)",
     r"takes the address of int reached_by_pointer\(int\), which has no stack-usage record"),
]


def run_check(args, program, top="."):
    """The check's status and words on one program, from the top of a build."""
    folder = os.path.relpath(args.programs)
    command = [sys.executable, args.checker,
               "--elf", os.path.join(folder, program + ".elf"),
               "--map", os.path.join(folder, program + ".map"),
               "--readelf", args.readelf]
    done = subprocess.run(command, capture_output=True, text=True, cwd=top)
    return done.returncode, done.stdout + done.stderr


def doctored_build(args, work, name, pattern):
    """The build as the check reads it, in WORK: the programs' folder copied,
    PATTERN struck from its file NAME, everything else linked to. Returns
    how often PATTERN was found."""
    folder = os.path.relpath(args.programs)
    for entry in os.listdir("."):
        if entry != folder.split(os.sep)[0]:
            os.symlink(os.path.abspath(entry), os.path.join(work, entry))
    shutil.copytree(folder, os.path.join(work, folder))
    path = os.path.join(work, folder, name)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed, count = re.subn(pattern, "", text, flags=re.M)
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)
    return count


def expect(name, passes, pattern, status, said, failures):
    if (status == 0) != passes:
        failures.append("%s: the check %s, but should %s:\n%s"
                        % (name, "passed" if status == 0 else "failed",
                           "pass" if passes else "fail", said))
    elif not re.search(pattern, said, re.M):
        failures.append("%s: the check does not say /%s/:\n%s" % (name, pattern, said))


def both_layouts(args, failures):
    """The good program's map must show both ways of naming a member, or the
    table above no longer tests both."""
    with open(os.path.join(args.programs, "good.map"), encoding="utf-8") as f:
        text = f.read()
    if not re.search(r"^\S*tiny\.lib\(pointed\.cpp\.obj\) +\S", text, re.M):
        failures.append("good.map no longer names a member on its reason's line")
    if not re.search(r"^\S+long_name\.lib\(direct\.cpp\.obj\)\n +\S", text, re.M):
        failures.append("good.map no longer names a member on a line of its own")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()

    failures = []
    both_layouts(args, failures)
    for program, passes, pattern in CASES:
        status, said = run_check(args, program)
        expect(program, passes, pattern, status, said, failures)

    for program, name, pattern, says in DOCTORED:
        case = "%s with %s changed" % (program, name)
        with tempfile.TemporaryDirectory() as work:
            if doctored_build(args, work, name, pattern) != 1:
                failures.append("%s: /%s/ is not found once" % (case, pattern))
                continue
            status, said = run_check(args, program, work)
        expect(case, False, says, status, said, failures)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
