"""Writes the screen's table of character widths, as a terminal counts the
cells of each character, from Unicode's data files:

  unicode_width.py DATA VERSION LIBC OUT

DATA is the folder of the Unicode Character Database (Debian's
unicode-data: /usr/share/unicode), VERSION the Unicode version whose
characters the table knows (those the data's DerivedAge.txt dates after it
are not shown, as in a C library of that version), LIBC the C library whose
wcwidth that version is, for the table's heading. OUT is an ES module for
the page's screen (screen.js).

A terminal asks the C library's wcwidth how many cells a character takes,
and glibc's count follows these rules, checked against glibc 2.36 on every
code point that the data assigns (tests/web/widths_test.py):
  - none, the character is not shown: one that the data dates after
    VERSION, a control character, a surrogate, the line and paragraph
    separators;
  - one: the soft hyphen and the prepended concatenation marks (though
    formatting characters), whatever the rules below say;
  - zero: the Hangul vowels and final consonants that join a syllable's
    first letter (U+1160..U+11FF, U+D7B0..U+D7FF), the non-spacing and
    enclosing marks and the formatting characters;
  - two: East Asian wide and fullwidth characters, and the circled numbers
    U+3248..U+324F and the hexagrams U+4DC0..U+4DFF (ambiguous and neutral
    in Unicode, wide in glibc);
  - one: every other character.
A code point that the data does not assign (nor any font draws) is not
shown either in glibc; here it takes one cell: telling those apart would
take the table about a kilobyte more, twice its size in the page.
"""

import os
import sys

HIDDEN, ZERO, ONE, TWO = "H", "Z", "N", "W"
LAST = 0x10FFFF
JOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]
WIDE_IN_GLIBC = [(0x3248, 0x324F), (0x4DC0, 0x4DFF)]
DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz"


def records(data, name):
    """The lines of one of the database's files: (first, last, fields)."""
    with open(os.path.join(data, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                fields = [field.strip() for field in line.split(";")]
                first, _, last = fields[0].partition("..")
                yield int(first, 16), int(last or first, 16), fields[1:]


def categories(data):
    """Each assigned code point's general category; UnicodeData.txt gives a
    large block by its first and last code points alone."""
    found = {}
    first = None
    for code, _, fields in records(data, "UnicodeData.txt"):
        name, category = fields[0], fields[1]
        if name.endswith(", First>"):
            first = code
            continue
        for c in range(code if first is None else first, code + 1):
            found[c] = category
        first = None
    return found


def version_of(text):
    return tuple(int(part) for part in text.split("."))


def widths(data, version):
    """The width of every code point, as one of HIDDEN, ZERO, ONE, TWO."""
    category = categories(data)
    assigned = set()
    for first, last, fields in records(data, "DerivedAge.txt"):
        if version_of(fields[0]) <= version:
            assigned.update(range(first, last + 1))
    wide = set()
    for first, last, fields in records(data, "EastAsianWidth.txt"):
        if fields[0] in ("W", "F"):
            wide.update(range(first, last + 1))
    for first, last in WIDE_IN_GLIBC:
        wide.update(range(first, last + 1))
    one = {0xAD}
    for first, last, fields in records(data, "PropList.txt"):
        if fields[0] == "Prepended_Concatenation_Mark":
            one.update(range(first, last + 1))
    joining = set()
    for first, last in JOINING_JAMO:
        joining.update(range(first, last + 1))

    def width(c):
        kind = category.get(c, "Cn")
        if kind == "Cn":
            return ONE
        if c not in assigned or kind in ("Cc", "Cs", "Zl", "Zp"):
            return HIDDEN
        if c in one:
            return ONE
        if c in joining or kind in ("Mn", "Me", "Cf"):
            return ZERO
        return TWO if c in wide else ONE

    return [width(c) for c in range(LAST + 1)]


def base36(number):
    text = ""
    while True:
        text = DIGITS[number % 36] + text
        number //= 36
        if number == 0:
            return text


def runs(table):
    """The table as runs of one width: its letter, then its length."""
    out = []
    start = 0
    for c in range(1, LAST + 2):
        if c > LAST or table[c] != table[start]:
            out.append(table[start] + base36(c - start))
            start = c
    return "".join(out)


def data_version(data):
    """The database's own version, from the heading of one of its files."""
    with open(os.path.join(data, "EastAsianWidth.txt"), encoding="utf-8") as f:
        heading = f.readline()
    return heading.strip("# \n").removeprefix("EastAsianWidth-").removesuffix(".txt")


def module(data, version, libc):
    return (
        "// The cells a terminal gives each character: Unicode %s, as the C library's\n"
        "// wcwidth counts them in glibc %s. Written by cmake/web/unicode_width.py from\n"
        "// the Unicode %s Character Database; not to be edited.\n"
        "//\n"
        "// Every code point from U+0000 on, in runs of one width: a letter (H: not\n"
        "// shown at all, Z: no cell of its own, N: one cell, W: two), then the\n"
        "// run's length in base 36. Unassigned code points take one cell.\n"
        'export const width_runs =\n    "%s";\n'
        % (version, libc, data_version(data), runs(widths(data, version_of(version)))))


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    data, version, libc, out = argv[1:]
    text = module(data, version, libc)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
