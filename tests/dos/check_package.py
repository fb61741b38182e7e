#!/usr/bin/env python3
"""check_package.py ZIP PROGRAM: the FreeDOS package holds exactly its
four files, the program as built, a description with the fields FreeDOS
reads, and text files in ASCII with DOS line ends only."""

import sys
import zipfile


def fail(message):
    sys.exit("package check: " + message)


def main():
    zip_path, program = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(zip_path) as z:
        files = sorted(n for n in z.namelist() if not n.endswith("/"))
        expected = ["APPINFO/ZEMBRISK.LSM", "BIN/ZEMBRISK.COM", "DOC/ZEMBRISK/LICENSE.TXT",
                    "DOC/ZEMBRISK/ZEMBRISK.TXT"]
        if files != expected:
            fail("the package holds %s, not %s" % (files, expected))
        with open(program, "rb") as built:
            if z.read("BIN/ZEMBRISK.COM") != built.read():
                fail("BIN/ZEMBRISK.COM is not the program as built")
        texts = {name: z.read(name) for name in expected if not name.endswith(".COM")}
    for name, text in texts.items():
        if not text.endswith(b"\r\n") or text.count(b"\n") != text.count(b"\r\n") or \
                text.count(b"\r") != text.count(b"\r\n"):
            fail("%s: not every line ends with a carriage return and a line feed" % name)
        if any(byte >= 0x80 for byte in text):
            fail("%s is not plain ASCII" % name)
    lines = texts["APPINFO/ZEMBRISK.LSM"].decode("ascii").split("\r\n")
    for field in ["Begin3", "Title:", "Version:", "Description:", "Keywords:", "Author:",
                  "Platforms:", "Copying-policy:", "End"]:
        if not any(line.startswith(field) for line in lines):
            fail("APPINFO/ZEMBRISK.LSM has no %s line" % field)
    manual = texts["DOC/ZEMBRISK/ZEMBRISK.TXT"].decode("ascii")
    if "Ctrl-Z" not in manual or "Ctrl-C" not in manual:
        fail("the manual says nothing of Ctrl-Z and Ctrl-C on DOS")


if __name__ == "__main__":
    main()
