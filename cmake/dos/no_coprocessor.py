#!/usr/bin/env python3
"""Fails when a DOS program holds a coprocessor instruction. A 386 without
a 387, and a 486SX, have no coprocessor: there the first such instruction
hangs the program or faults. A coprocessor instruction is told by its first
byte after any prefixes, one of the escapes D8h to DFh or WAIT (9Bh), not
by objdump's name for it: objdump calls several escape encodings "(bad)",
and each of them still waits for a coprocessor.

Usage: no_coprocessor.py --elf PROGRAM.elf --objdump OBJDUMP
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from object_files import fail, instructions, split_prefixes  # noqa: E402

ESCAPES = range(0xD8, 0xE0)
WAIT = 0x9B
# How many of the instructions found the failure names.
SHOWN = 10


def needs_coprocessor(code):
    own = split_prefixes(code)[1]
    return bool(own) and (own[0] in ESCAPES or own[0] == WAIT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--elf", required=True)
    parser.add_argument("--objdump", required=True)
    args = parser.parse_args()

    name = os.path.splitext(os.path.basename(args.elf))[0] + ".com"
    found = []
    count = 0
    for function, body in sorted(instructions(args.objdump, args.elf).items()):
        count += len(body)
        found += ["%s: %s (%s)" % (function, " ".join(filter(None, (i.mnemonic, i.operands))),
                                   i.code.hex(" "))
                  for i in body if needs_coprocessor(i.code)]
    if not count:
        fail("objdump finds no code in %s" % args.elf)
    if found:
        fail("%s holds %d coprocessor instruction%s, which a 386 without a 387 cannot run:\n  %s"
             % (name, len(found), "" if len(found) == 1 else "s", "\n  ".join(found[:SHOWN])))
    print("%s: no coprocessor instruction in its %d instructions" % (name, count))


if __name__ == "__main__":
    main()
