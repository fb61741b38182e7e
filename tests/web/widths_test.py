"""The screen's width of every character against the C library's wcwidth,
which a terminal asks (tmux on Debian 12 among them):

  widths_test.py SCREEN_JS LIBC_VERSION UNICODE_DATA

SCREEN_JS is screen.js as the build writes it, beside its table of widths;
LIBC_VERSION the glibc whose widths the table is made for; UNICODE_DATA the
folder of the Unicode data it was made from, whose unassigned code points
the screen gives one cell (glibc none: see cmake/web/unicode_width.py)
and are left out here. On a machine
with another C library the test is skipped (exit status 77): there its
terminals count some characters otherwise. Node runs the screen
(ZEMBRISK_NODE names it).
"""

import ctypes
import os
import pathlib
import subprocess
import sys

LC_CTYPE = 0
SKIPPED = 77

# Every code point's width from the screen, as runs "width count".
WIDTHS = """
const { cell_width } = await import(process.argv[1]);
const out = [];
let last = null;
let count = 0;
for (let code = 0; code <= 0x10ffff; ++code) {
    const width = code >= 0xd800 && code <= 0xdfff ? null : cell_width(String.fromCodePoint(code));
    if (width !== last && count > 0) {
        out.push(`${last} ${count}`);
        count = 0;
    }
    last = width;
    count += 1;
}
out.push(`${last} ${count}`);
console.log(out.join("\\n"));
"""


def screen_widths(screen_js):
    url = pathlib.Path(os.path.abspath(screen_js)).as_uri()
    text = subprocess.run([os.environ.get("ZEMBRISK_NODE", "node"), "--input-type=module",
                           "-e", WIDTHS, url], capture_output=True, text=True,
                          check=True).stdout
    widths = []
    for line in text.split("\n"):
        if line:
            width, count = line.split()
            widths += [None if width == "null" else int(width)] * int(count)
    return widths


def assigned(data):
    """The code points that UnicodeData.txt names, one by one or as a block
    by its first and last."""
    found = set()
    first = None
    with open(os.path.join(data, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            code = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = code
            else:
                found.update(range(code if first is None else first, code + 1))
                first = None
    return found


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    screen_js, wanted, data = argv[1:]
    libc = ctypes.CDLL("libc.so.6")
    libc.gnu_get_libc_version.restype = ctypes.c_char_p
    version = libc.gnu_get_libc_version().decode("ascii")
    if version != wanted:
        print("skipped: the C library is glibc %s; the screen's widths are glibc %s's"
              % (version, wanted))
        return SKIPPED
    libc.setlocale.restype = ctypes.c_char_p
    if libc.setlocale(LC_CTYPE, b"C.UTF-8") is None:
        print("FAIL: no C.UTF-8 locale")
        return 1
    libc.wcwidth.argtypes = [ctypes.c_wchar]
    widths = screen_widths(screen_js)
    named = assigned(data)
    differ = []
    checked = 0
    for code, width in enumerate(widths):
        # Control characters never reach the screen as characters: the
        # line editor shows them as ^ and a letter, and the program's move
        # the cursor.
        if width is None or code < 0x20 or code == 0x7F or code not in named:
            continue
        checked += 1
        expected = libc.wcwidth(chr(code))
        if width != expected:
            differ.append((code, width, expected))
    for code, width, expected in differ[:20]:
        print("FAIL: U+%04X: the screen gives %d cells, wcwidth %d" % (code, width, expected))
    if differ:
        print("%d code points differ" % len(differ))
        return 1
    print("all %d characters take the cells wcwidth gives them" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
