#!/usr/bin/env python3
"""The release's listing (scripts/release/list_downloads.py), run as the
release command runs it on a folder of every download (empty files with
their names) and a site, signed and not:

- downloads.json in the order a person looks for a download: amd64's
  Debian package first; each Linux machine's downloads together, its Debian
  package before its static program; Linux, then Windows, DOS, the web page,
  the sources, the licence; and a signature, when there is one, last, with
  no size or checksum;
- SHA256SUMS sorted by name, each line a file's checksum, every file of the
  folder there but itself (the signature is made after it);
- the closing table without the signature.
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
LIST = os.path.join(TOP, "scripts", "release", "list_downloads.py")
VERSION = "1.10.4"


def machines():
    """The Linux architectures, each with whether it has a Debian package
    (those Debian 12 releases)."""
    with open(os.path.join(TOP, "cmake", "linux", "architectures.tsv")) as f:
        rows = [line.split("\t") for line in f if line.strip() and not line.startswith("#")]
    return [("amd64", True)] + [(row[0], row[3] == "yes") for row in rows]


def release_folder(folder):
    names = ["zembrisk-%s-win64.zip" % VERSION, "zembrisk-%s-win32.zip" % VERSION,
             "freedos/ZEMBRISK.ZIP", "zembrisk-%s-web.zip" % VERSION,
             "zembrisk-%s.tar.gz" % VERSION, "zembrisk_%s.dsc" % VERSION,
             "zembrisk_%s.tar.xz" % VERSION]
    for machine, packaged in machines():
        names += ["zembrisk-%s-linux-%s.tar.gz" % (VERSION, machine)]
        names += ["zembrisk_%s_%s.deb" % (VERSION, machine)] if packaged else []
    os.makedirs(os.path.join(folder, "freedos"))
    for name in names:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(name.encode())


def listing(signed):
    """downloads.json, SHA256SUMS's lines and the table's lines, with the
    folder's checksums."""
    with tempfile.TemporaryDirectory() as work:
        dist, site = os.path.join(work, "dist"), os.path.join(work, "site")
        os.makedirs(dist)
        os.makedirs(site)
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write("<!DOCTYPE html>\n")
        release_folder(dist)
        subprocess.run([sys.executable, LIST, dist, site] + (["--signed"] if signed else []),
                       check=True)
        table = subprocess.run([sys.executable, LIST, "--table", dist], check=True,
                               capture_output=True, text=True).stdout.splitlines()
        with open(os.path.join(dist, "downloads.json")) as f:
            listed = json.load(f)
        with open(os.path.join(dist, "SHA256SUMS")) as f:
            sums = f.read().splitlines()
        checksums = {}
        for top, _, names in os.walk(dist):
            for name in names:
                path = os.path.join(top, name)
                with open(path, "rb") as f:
                    checksums[os.path.relpath(path, dist)] = hashlib.sha256(f.read()).hexdigest()
    return listed, sums, table, checksums


class listing_test(unittest.TestCase):
    def test_order(self):
        listed, _, _, _ = listing(signed=False)
        files = [e["file"] for e in listed]
        self.assertEqual(files[:2], ["zembrisk_%s_amd64.deb" % VERSION,
                                     "zembrisk-%s-linux-amd64.tar.gz" % VERSION])
        linux = [f for f in files if f.endswith(".deb") or "-linux-" in f]
        self.assertEqual(files[:len(linux)], linux, "Linux first")
        for machine, packaged in machines():
            tarball = files.index("zembrisk-%s-linux-%s.tar.gz" % (VERSION, machine))
            if packaged:
                self.assertEqual(files[tarball - 1], "zembrisk_%s_%s.deb" % (VERSION, machine),
                                 "%s's downloads apart" % machine)
        rest = [e["platform"] for e in listed[len(linux):]]
        self.assertEqual(rest, ["Windows x64", "Windows x86, 32-bit", "FreeDOS", "Web", "Source",
                                "Debian source", "Debian source", "Licence"])

    def test_checksums(self):
        listed, sums, table, checksums = listing(signed=False)
        for e in listed:
            self.assertEqual(e["sha256"], checksums[e["file"]], e["file"])
        names = [line.split("  ")[1] for line in sums]
        self.assertEqual(names, sorted(names, key=str.encode))
        self.assertEqual(sorted(names), sorted(set(checksums) - {"SHA256SUMS"}))
        self.assertEqual(sums, ["%s  %s" % (checksums[n], n) for n in names])
        self.assertEqual(len(table), 1 + len(listed))

    def test_signed(self):
        listed, sums, table, _ = listing(signed=True)
        self.assertEqual(listed[-1], {"platform": "Signature of SHA256SUMS",
                                      "file": "SHA256SUMS.asc"})
        self.assertNotIn("SHA256SUMS.asc", " ".join(sums))
        self.assertEqual(len(table), len(listed))
        self.assertNotIn("SHA256SUMS.asc", " ".join(table))
        unsigned, _, _, _ = listing(signed=False)
        self.assertEqual(listed[:-1], unsigned)


if __name__ == "__main__":
    unittest.main()
