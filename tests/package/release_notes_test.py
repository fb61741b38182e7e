#!/usr/bin/env python3
"""cmake/release_notes.py on small source trees made here: the release
lines it reads and the ones it refuses, the Debian changelog and copyright
it writes, and its modes (writing, --check, --time, --date, --version)."""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(TOP, "cmake"))
import release_notes  # noqa: E402

MAINTAINER = "The Test Developers <test@example.org>"
CHANGELOG = """# Changelog

Introduction, which no entry takes.

## [2.1.1] - 2024-02-29T23:59:59Z

### Fixed

- One item, wrapped
  over two lines.
- Another.

## [2.1] - 2024-02-29

A paragraph of its own.

## [2.0] - 2024-02-29

### Added

- The first.
"""
# Written apart from the code: 2024-02-29 is a Thursday of a leap year;
# `date -u -d 2024-02-29T23:59:59Z +%s` is 1709251199. The day-only
# releases of that day are dated one second apart, the older earlier.
DEBIAN_CHANGELOG = """zembrisk (2.1.1) unstable; urgency=medium

  * Fixed:
    - One item, wrapped
      over two lines.
    - Another.

 -- The Test Developers <test@example.org>  Thu, 29 Feb 2024 23:59:59 +0000

zembrisk (2.1) unstable; urgency=medium

  * A paragraph of its own.

 -- The Test Developers <test@example.org>  Thu, 29 Feb 2024 00:00:01 +0000

zembrisk (2.0) unstable; urgency=medium

  * Added:
    - The first.

 -- The Test Developers <test@example.org>  Thu, 29 Feb 2024 00:00:00 +0000
"""
LICENSE = """MIT License

Copyright (c) 2024 The Test Developers

Permission is granted.

THE SOFTWARE IS PROVIDED "AS IS".
"""
DEBIAN_COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zembrisk
Upstream-Contact: The Test Developers <test@example.org>

Files: *
Copyright: 2024 The Test Developers
License: Expat

License: Expat
 Permission is granted.
 .
 THE SOFTWARE IS PROVIDED "AS IS".
"""


def tree(folder, changelog=CHANGELOG, version="2.1.1"):
    """A source tree with what the tool reads, and Debian files it wrote."""
    os.makedirs(os.path.join(folder, "debian"), exist_ok=True)
    files = {
        "CHANGELOG.md": changelog,
        "LICENSE": LICENSE,
        "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\n"
                          "project(zembrisk VERSION %s LANGUAGES CXX)\n" % version,
        "debian/control": "Source: zembrisk\nMaintainer: %s\n" % MAINTAINER,
        "debian/changelog": DEBIAN_CHANGELOG,
        "debian/copyright": DEBIAN_COPYRIGHT,
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


def run(folder, *argv):
    """(status, standard output, standard error) of the tool on a tree."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = release_notes.main(list(argv), top=folder)
    return status, out.getvalue(), err.getvalue()


class written(unittest.TestCase):
    def test_the_changelog_entries_items_and_dates(self):
        self.assertEqual(release_notes.debian_changelog(CHANGELOG, MAINTAINER), DEBIAN_CHANGELOG)

    def test_the_copyright_file_holds_the_licence_terms(self):
        self.assertEqual(release_notes.debian_copyright(LICENSE, MAINTAINER), DEBIAN_COPYRIGHT)

    def test_a_licence_without_its_copyright_line_is_refused(self):
        with self.assertRaisesRegex(release_notes.Unreadable, "Copyright"):
            release_notes.debian_copyright("Permission is granted.\n", MAINTAINER)


class release_lines(unittest.TestCase):
    def test_refused_with_the_reason(self):
        cases = [
            ("## [1.0] - 2024-13-01\n", r"CHANGELOG.md:1: 2024-13-01 is no date"),
            ("## [1.0] - 2024-02-30T00:00:00Z\n", r"is no date"),
            ("## [1.0] - 2024-02-03 12:00\n", r"neither a time .* nor a day"),
            ("## [1.0] - 2024-02-03T12:00:00+01:00\n", r"neither a time"),
            ("## [1.1] - 2024-02-03T12:00:00Z\n## [1.0] - 2024-02-03T12:00:00Z\n",
             r"CHANGELOG.md:1: 1.1 is not later than 1.0"),
            ("## [1.1] - 2024-02-03\n## [1.0] - 2024-02-03T00:00:05Z\n",
             r"1.1 is not later than 1.0"),
            ("# Changelog\n\nNothing released yet.\n", r"names no release"),
        ]
        for text, reason in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(release_notes.Unreadable, reason):
                    release_notes.releases(text)

    def test_a_time_and_the_days_below_it(self):
        text = ("## [1.2] - 2024-02-03T00:00:01Z\n## [1.1] - 2024-02-03\n"
                "## [1.0] - 2024-02-02\n")
        self.assertEqual([r[:3] for r in release_notes.releases(text)],
                         [("1.2", 1706918401, True), ("1.1", 1706918400, False),
                          ("1.0", 1706832000, False)])


class modes(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])

    def test_time_date_and_version_of_the_newest_release(self):
        tree(self.folder)
        self.assertEqual(run(self.folder, "--time"), (0, "1709251199\n", ""))
        self.assertEqual(run(self.folder, "--date"), (0, "2024-02-29\n", ""))
        self.assertEqual(run(self.folder, "--version"), (0, "2.1.1\n", ""))

    def test_every_mode_refuses_a_version_other_than_the_projects(self):
        tree(self.folder, version="2.2")
        for mode in ([], ["--check"], ["--time"], ["--date"], ["--version"]):
            with self.subTest(mode=mode):
                status, _, err = run(self.folder, *mode)
                self.assertEqual(status, 1)
                self.assertIn("CHANGELOG.md begins with 2.1.1, but the project is 2.2", err)

    def test_every_mode_wants_the_newest_release_to_give_its_time(self):
        tree(self.folder, changelog=CHANGELOG.replace("2024-02-29T23:59:59Z", "2024-03-01"))
        for mode in ([], ["--check"], ["--time"], ["--date"], ["--version"]):
            with self.subTest(mode=mode):
                status, _, err = run(self.folder, *mode)
                self.assertEqual(status, 1)
                self.assertIn("the newest release, 2.1.1, gives a day but no time: write it as"
                              " 2024-03-01T00:00:00Z", err)

    def test_check_shows_a_stale_file_and_leaves_it(self):
        tree(self.folder, changelog=CHANGELOG.replace("- Another.", "- Another one."))
        status, out, err = run(self.folder, "--check")
        self.assertEqual(status, 1)
        self.assertIn("-    - Another.\n+    - Another one.\n", out)
        self.assertIn("debian/changelog is not what CHANGELOG.md and LICENSE give", err)
        with open(os.path.join(self.folder, "debian", "changelog"), encoding="utf-8") as f:
            self.assertEqual(f.read(), DEBIAN_CHANGELOG)

    def test_writing_makes_both_files_and_check_then_passes(self):
        tree(self.folder)
        for name in ("changelog", "copyright"):
            os.remove(os.path.join(self.folder, "debian", name))
        status, out, _ = run(self.folder)
        self.assertEqual((status, out), (0, "wrote debian/changelog\nwrote debian/copyright\n"))
        self.assertEqual(run(self.folder, "--check"), (0, "", ""))
        self.assertEqual(run(self.folder), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
