"""Writes the page's icon as a PNG of SIZE by SIZE pixels: a grey Z and a
white cursor on the screen's black, inside the middle three fifths that
every mask leaves whole. The same size gives the same bytes.

  icon.py SIZE OUT
"""

import struct
import sys
import zlib

BLACK = b"\x00\x00\x00"
GREY = b"\xaa\xaa\xaa"
WHITE = b"\xff\xff\xff"

# The picture on a grid of 20 by 20: the Z's bars and the cursor under it,
# each (left, top, right, bottom) in cells, right and bottom excluded.
GRID = 20
Z = [(5, 5, 15, 7), (5, 12, 15, 14)]
Z += [(max(5, 12 - 2 * i), 7 + i, 15 - 2 * i, 8 + i) for i in range(5)]
CURSOR = [(5, 15, 15, 16)]


def colour(x, y):
    for shapes, c in ((Z, GREY), (CURSOR, WHITE)):
        for left, top, right, bottom in shapes:
            if left <= x < right and top <= y < bottom:
                return c
    return BLACK


def png(size):
    rows = []
    for y in range(size):
        row = b"".join(colour(x * GRID // size, y * GRID // size) for x in range(size))
        rows.append(b"\x00" + row)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3 or not argv[1].isdigit():
        sys.stderr.write(__doc__)
        return 2
    with open(argv[2], "wb") as f:
        f.write(png(int(argv[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
