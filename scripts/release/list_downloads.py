#!/usr/bin/env python3
"""Lists the release's downloads.

  list_downloads.py DIST SITE [--signed]
      Puts the licence beside the downloads, writes DIST/downloads.json (the
      downloads in the order a person looks for them), copies the web
      site's files to the top of DIST, so that the folder is itself the site
      that lists them, and writes DIST/SHA256SUMS: the checksum of every
      file in the folder but itself, sorted by name. --signed: SHA256SUMS
      is to be signed, as SHA256SUMS.asc beside it, once this has written
      it; the list then names the signature last, with no size or checksum
      (which only the signature made afterwards has), and the page tells
      how to check it.
  list_downloads.py --table DIST
      Prints each download's name, size and checksum.
"""

import hashlib
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
LICENCE = "LICENSE.txt"
SUMS = "SHA256SUMS"
SIGNATURE = "SHA256SUMS.asc"
# The FreeDOS package, named as FreeDOS names it, in a folder of its own.
FREEDOS = "freedos/ZEMBRISK.ZIP"


# The order a person looks for a download in, which downloads.json keeps
# and the page shows: Linux first, machine by machine, the most common
# machines first (PCs, then ARM boards and phones, RISC-V boards, the
# servers, and MIPS routers last), each with its Debian package before its
# static program; then Windows, DOS, the web page, the sources and the
# licence. Which architectures there are is the table's to say
# (architectures.tsv); this says only their order, and names them all.
MACHINES = ["amd64", "arm64", "armhf", "i386", "armel", "riscv64", "ppc64el", "s390x",
            "mips64el", "mipsel"]


def architectures():
    """The Linux architectures in the order of MACHINES; exits if MACHINES
    is not the table's architectures and the build machine's own (amd64)."""
    names = {"amd64"}
    with open(os.path.join(TOP, "cmake", "linux", "architectures.tsv")) as f:
        names |= {line.split("\t")[0] for line in f if line.strip() and line[0] != "#"}
    if names != set(MACHINES):
        sys.exit("list_downloads.py: MACHINES orders %s, the architectures are %s"
                 % (" ".join(sorted(MACHINES)), " ".join(sorted(names))))
    return MACHINES


def describe(name):
    """(order, platform) of a download, by its name."""
    linux = architectures()
    deb = re.match(r"zembrisk_[^_]+_([a-z0-9]+)\.deb$", name)
    if deb and deb.group(1) in linux:
        return (0, linux.index(deb.group(1)), 0, name), "Debian %s" % deb.group(1)
    tarball = re.match(r"zembrisk-.+-linux-([a-z0-9]+)\.tar\.gz$", name)
    if tarball and tarball.group(1) in linux:
        return ((0, linux.index(tarball.group(1)), 1, name),
                "Linux %s, static" % tarball.group(1))
    for order, (pattern, platform) in enumerate([
            (r"-win64\.zip$", "Windows x64"), (r"-win32\.zip$", "Windows x86, 32-bit"),
            (r"^%s$" % re.escape(FREEDOS), "FreeDOS"),
            (r"-web\.zip$", "Web"), (r"^zembrisk-[0-9.]+\.tar\.gz$", "Source"),
            (r"^zembrisk_[^_]+\.(dsc|tar\.xz)$", "Debian source"),
            (r"^%s$" % re.escape(LICENCE), "Licence")]):
        if re.search(pattern, name):
            return (1 + order, 0, 0, name), platform
    sys.exit("list_downloads.py: %s is no download this knows" % name)


def downloads(dist):
    """[(name, platform)] of DIST's downloads, in reading order."""
    names = [n for n in os.listdir(dist) if re.search(r"\.(deb|zip|tar\.gz|tar\.xz|dsc)$", n)]
    names.append(LICENCE)
    if os.path.exists(os.path.join(dist, FREEDOS)):
        names.append(FREEDOS)
    described = sorted((describe(n), n) for n in names)
    return [(name, platform) for (_, platform), name in described]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def write_lists(dist, site, signed):
    shutil.copyfile(os.path.join(TOP, "LICENSE"), os.path.join(dist, LICENCE))
    listed = [{"platform": platform, "file": name,
               "size": os.path.getsize(os.path.join(dist, name)),
               "sha256": sha256(os.path.join(dist, name))} for name, platform in downloads(dist)]
    if signed:
        listed.append({"platform": "Signature of SHA256SUMS", "file": SIGNATURE})
    with open(os.path.join(dist, "downloads.json"), "w", encoding="ascii") as f:
        json.dump(listed, f, indent=2)
        f.write("\n")
    for name in sorted(os.listdir(site)):
        source = os.path.join(site, name)
        if os.path.exists(os.path.join(dist, name)) and name != LICENCE:
            sys.exit("list_downloads.py: the site's %s would replace a download" % name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(dist, name))
        else:
            shutil.copyfile(source, os.path.join(dist, name))
    # The site's licence is the project's licence, the one listed.
    if sha256(os.path.join(dist, LICENCE)) != sha256(os.path.join(TOP, "LICENSE")):
        sys.exit("list_downloads.py: the site's %s is not LICENSE" % LICENCE)
    # Every file the folder publishes, the site's own and downloads.json
    # too, so that whatever a person fetched from it can be checked.
    files = []
    for top, directories, names in os.walk(dist):
        directories.sort()
        files += [os.path.relpath(os.path.join(top, n), dist).replace(os.sep, "/") for n in names]
    with open(os.path.join(dist, SUMS), "w", encoding="ascii") as f:
        for name in sorted((n for n in files if n != SUMS), key=str.encode):
            f.write("%s  %s\n" % (sha256(os.path.join(dist, name)), name))


def print_table(dist):
    with open(os.path.join(dist, "downloads.json"), encoding="ascii") as f:
        listed = [e for e in json.load(f) if e["file"] != SIGNATURE]
    width = max(len(e["file"]) for e in listed)
    print("%-*s  %9s  %s" % (width, "file", "bytes", "sha256"))
    for e in listed:
        print("%-*s  %9d  %s" % (width, e["file"], e["size"], e["sha256"]))


def main(argv):
    if len(argv) == 3 and argv[1] == "--table":
        print_table(argv[2])
    elif len(argv) in (3, 4) and not argv[1].startswith("-") and argv[3:] in ([], ["--signed"]):
        write_lists(argv[1], argv[2], argv[3:] == ["--signed"])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
