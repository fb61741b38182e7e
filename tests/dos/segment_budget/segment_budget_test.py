#!/usr/bin/env python3
"""Runs the segment budget check on the small programs beside this file,
and on their build with one file changed, and checks that it passes or
fails as each deserves, for the reason it should.

Usage: segment_budget_test.py --checker segment_budget.py --readelf READELF
                              --objdump OBJDUMP --build BUILD --programs FOLDER
(FOLDER, inside the build BUILD, holds the programs)
"""

import argparse
import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

GOOD = r"deepest path main > reached_by_pointer$"

# A program, whether the check passes on it, and what it must say.
Case = collections.namedtuple("Case", "program passes says")

CASES = [
    # The part reached through a pointer sets the peak.
    Case(program="good", passes=True, says=GOOD),
    Case(program="recursion", passes=False,
         says=r"recursion through int (ping|pong)\(int\): the stack depth has no bound"),
    Case(program="big_frame", passes=False,
         says=r"(?s)deepest path main > huge_frame.*less than 8192"),
    Case(program="big_frame_by_pointer", passes=False,
         says=r"(?s)deepest path main > huge_frame.*less than 8192"),
    Case(program="no_target", passes=False,
         says=r"int main\(\) makes an indirect call, but no function's address is taken"),
    # main calls the complete object's constructor and destructor, which
    # are defined under the base object's names.
    Case(program="aliased", passes=True, says=r"deepest path main > counted::counted$"),
    # Below the frame of the function that calls DOS: its pushes of EBP
    # (4 bytes), DS and ES (2 each), and the int's FLAGS, CS and IP (6).
    Case(program="dos_call", passes=True,
         says=r"deepest path main > asks_dos > int \$0x21 \(14 bytes\)$"),
    # The link keeps the huge copy of the weak function, not the caller's.
    Case(program="weak_elsewhere", passes=False,
         says=r"(?s)deepest path main > kept_elsewhere.*less than 8192"),
]

# The programs' build with one file changed, as a link map of a layout
# the check cannot read, or an object built without stack usage, would
# leave it: the program, the file in the programs' folder (a pattern
# matching one), what to find in it and what to put instead, and what the
# check must say.
Doctored = collections.namedtuple("Doctored", "program file find put says")

DOCTORED = [
    # A link map that misses the object of the function reached only
    # through a pointer: that call must not count as nothing.
    Doctored(program="big_frame_by_pointer", file="big_frame_by_pointer.map",
             find=r"^\S*huge\.cpp\.obj.*\n", put="",
             says=r"takes the address of _Z10huge_framei, but no object reports its frame"),
    # A function reached, defined in an object whose call graph lacks the
    # stack usage.
    Doctored(program="good", file="**/direct.cpp.ci", find=r"\\n\d+ bytes \(static\)", put="",
             says=r"int called_directly\(int\) has no stack-usage record"),
    # The same, of the function reached through a pointer.
    Doctored(program="good", file="**/pointed.cpp.ci", find=r"\\n\d+ bytes \(static\)", put="",
             says=r"takes the address of int reached_by_pointer\(int\), which has no "
             r"stack-usage record"),
    # An archive of copies, whose map names a member apart from its path.
    Doctored(program="good", file="good.map", find=r"^\S*(pointed\.cpp\.obj)",
             put=r"libbudget_parts.a(\1)",
             says=r"names libbudget_parts\.a\(pointed\.cpp\.obj\): every library .* must be a "
             r"thin archive"),
]

# ld names an object taken from a library on one line with the reason it
# was taken when the path is short, and on a line of its own otherwise.
# The good program's map, rewritten to either layout throughout, must give
# the same result: a name of the layout, what to find and what to put
# instead, and the layout the result must show.
Layout = collections.namedtuple("Layout", "name find put shows")

LAYOUTS = [
    Layout(name="every reason on the object's line", find=r"^(\S+\.obj)\n +(\S)",
           put=r"\1 \2", shows=r"^\S+\.obj +\S"),
    Layout(name="every reason on a line of its own", find=r"^(\S+\.obj) +(\S.*)$",
           put="\\1\n" + " " * 30 + "\\2", shows=r"^\S+\.obj\n +\S"),
]


def run_check(args, program, top):
    """The check's status and words on one program of the build at TOP."""
    folder = os.path.join(top, os.path.relpath(args.programs, args.build))
    command = [sys.executable, args.checker,
               "--elf", os.path.join(folder, program + ".elf"),
               "--map", os.path.join(folder, program + ".map"),
               "--objects", os.path.join(folder, program + ".objects"),
               "--readelf", args.readelf, "--objdump", args.objdump]
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def mirror_build(args, work):
    """WORK made to look like the build to the check: the programs' folder
    copied, with its lists of objects naming the copies, and everything
    else linked to. Returns the copied folder."""
    source, copy = args.build, work
    for part in os.path.relpath(args.programs, args.build).split(os.sep):
        for entry in os.listdir(source):
            if entry != part:
                os.symlink(os.path.join(source, entry), os.path.join(copy, entry))
        source, copy = os.path.join(source, part), os.path.join(copy, part)
        if source != os.path.normpath(args.programs):
            os.mkdir(copy)
    shutil.copytree(source, copy, symlinks=True)
    for listed in glob.glob(os.path.join(copy, "*.objects")):
        with open(listed, encoding="utf-8") as f:
            text = f.read()
        with open(listed, "w", encoding="utf-8") as f:
            f.write(text.replace(os.path.join(args.build, ""), os.path.join(work, "")))
    return copy


def rewrite(path, pattern, replacement):
    """Rewrites a file; returns how often PATTERN was found."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed, count = re.subn(pattern, replacement, text, flags=re.M)
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)
    return count, changed


def expect(name, passes, pattern, status, said, failures):
    if (status == 0) != passes:
        failures.append("%s: the check %s, but should %s:\n%s"
                        % (name, "passed" if status == 0 else "failed",
                           "pass" if passes else "fail", said))
    elif not re.search(pattern, said, re.M):
        failures.append("%s: the check does not say /%s/:\n%s" % (name, pattern, said))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    args.build = os.path.normpath(os.path.abspath(args.build))
    args.programs = os.path.normpath(os.path.abspath(args.programs))

    failures = []
    for c in CASES:
        status, said = run_check(args, c.program, args.build)
        expect(c.program, c.passes, c.says, status, said, failures)

    for d in DOCTORED:
        case = "%s with %s changed" % (d.program, d.file)
        with tempfile.TemporaryDirectory() as work:
            folder = mirror_build(args, os.path.realpath(work))
            found = glob.glob(os.path.join(folder, d.file), recursive=True)
            if len(found) != 1 or rewrite(found[0], d.find, d.put)[0] != 1:
                failures.append("%s: /%s/ is not found once in one file" % (case, d.find))
                continue
            status, said = run_check(args, d.program, os.path.realpath(work))
        expect(case, False, d.says, status, said, failures)

    for layout in LAYOUTS:
        case = "good with %s" % layout.name
        with tempfile.TemporaryDirectory() as work:
            folder = mirror_build(args, os.path.realpath(work))
            _, text = rewrite(os.path.join(folder, "good.map"), layout.find, layout.put)
            if not re.search(layout.shows, text, re.M):
                failures.append("%s: the rewritten map does not show it" % case)
                continue
            status, said = run_check(args, "good", os.path.realpath(work))
        expect(case, True, GOOD, status, said, failures)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
