#!/usr/bin/env python3
"""check_freedos_zip.py ZIP VERSION PROGRAM: the FreeDOS package, named
ZEMBRISK.ZIP as FreeDOS names its packages, holds exactly its six files
under 8.3 names, each entry with DOS attributes: the program as built, a
description with the fields FreeDOS reads and the release's version, a
README for DOS that fits an 80-column screen and says what the program
needs, text files in ASCII with DOS line ends only, and the sources of the
version as one zip."""

import io
import os
import re

import sys
import zipfile

EIGHT_THREE = re.compile(r"^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$")
# What only the Linux manual speaks of: one extended regular expression a
# line, which the check of the Windows zips reads too.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "linux_only_words.txt"),
          encoding="ascii") as words:
    LINUX_ONLY = re.compile("|".join(line.rstrip("\n") for line in words))


def fail(message):
    sys.exit("package check: " + message)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    zip_path, version, program = sys.argv[1:]
    if os.path.basename(zip_path) != "ZEMBRISK.ZIP":
        fail("the package is %s, not ZEMBRISK.ZIP" % os.path.basename(zip_path))
    with zipfile.ZipFile(zip_path) as z:
        files = sorted(n for n in z.namelist() if not n.endswith("/"))
        expected = ["APPINFO/ZEMBRISK.LSM", "BIN/ZEMBRISK.COM", "DOC/ZEMBRISK/LICENSE.TXT",
                    "DOC/ZEMBRISK/README.TXT", "DOC/ZEMBRISK/ZEMBRISK.TXT",
                    "SOURCE/ZEMBRISK/SOURCES.ZIP"]
        if files != expected:
            fail("the package holds %s, not %s" % (files, expected))
        for info in z.infolist():
            parts = info.filename.rstrip("/").split("/")
            if not all(EIGHT_THREE.match(part) for part in parts):
                fail("%s is no 8.3 name" % info.filename)
            if info.create_system != 0 or info.external_attr >> 16:
                fail("%s carries Unix attributes, not DOS ones" % info.filename)
        sources = zipfile.ZipFile(io.BytesIO(z.read("SOURCE/ZEMBRISK/SOURCES.ZIP")))
        if "zembrisk-%s/CMakeLists.txt" % version not in sources.namelist():
            fail("SOURCE/ZEMBRISK/SOURCES.ZIP holds no zembrisk-%s/ sources" % version)
        with open(program, "rb") as built:
            if z.read("BIN/ZEMBRISK.COM") != built.read():
                fail("BIN/ZEMBRISK.COM is not the program as built")
        texts = {name: z.read(name) for name in expected if name.endswith((".TXT", ".LSM"))}
    for name, text in texts.items():
        if not text.endswith(b"\r\n") or text.count(b"\n") != text.count(b"\r\n") or \
                text.count(b"\r") != text.count(b"\r\n"):
            fail("%s: not every line ends with a carriage return and a line feed" % name)
        if any(byte >= 0x80 for byte in text):
            fail("%s is not plain ASCII" % name)
    lines = texts["APPINFO/ZEMBRISK.LSM"].decode("ascii").split("\r\n")
    for field in ["Begin3", "Title:", "Version:", "Entered-date:", "Description:", "Keywords:",
                  "Author:", "Maintained-by:", "Platforms:", "Copying-policy:", "End"]:
        if not any(line.startswith(field) for line in lines):
            fail("APPINFO/ZEMBRISK.LSM has no %s line" % field)
    if "Version:        %s" % version not in lines:
        fail("APPINFO/ZEMBRISK.LSM does not give the version %s" % version)
    manual = texts["DOC/ZEMBRISK/ZEMBRISK.TXT"].decode("ascii")
    if "Ctrl-Z" not in manual or "Ctrl-C" not in manual:
        fail("the manual says nothing of Ctrl-Z and Ctrl-C on DOS")
    linux = sorted(set(LINUX_ONLY.findall(manual)))
    if linux:
        fail("the manual speaks of %s, which DOS has not" % ", ".join(linux))
    readme = texts["DOC/ZEMBRISK/README.TXT"].decode("ascii").split("\r\n")
    # A line of 80 characters would leave the cursor on the next row, and
    # TYPE show an empty line after it.
    wide = [number for number, line in enumerate(readme, 1) if len(line) >= 80]
    if wide:
        fail("DOC/ZEMBRISK/README.TXT has lines of 80 columns or more: %s" % wide)
    for needed in ["386", "ZEMBRISK", version]:
        if not any(needed in line for line in readme):
            fail("DOC/ZEMBRISK/README.TXT does not say %s" % needed)
    print("ZEMBRISK.ZIP holds its six files, with DOS attributes, a README for DOS and the sources")


if __name__ == "__main__":
    main()
