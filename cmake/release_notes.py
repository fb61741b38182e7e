#!/usr/bin/env python3
"""The releases of CHANGELOG.md, and the Debian files written from them.

  cmake/release_notes.py           rewrites debian/changelog and debian/copyright
  cmake/release_notes.py --check   fails, showing the difference, when either
                                   is not what CHANGELOG.md and LICENSE give
  cmake/release_notes.py --time    prints the newest release's time, in
                                   seconds since 1970 (SOURCE_DATE_EPOCH)
  cmake/release_notes.py --date    prints the newest release's day (YYYY-MM-DD)
  cmake/release_notes.py --version prints the newest release's version, which
                                   is also project()'s in CMakeLists.txt

CHANGELOG.md is where a release is described and dated; this is the one
reader of its release lines. Each is `## [<version>] - <when>`, newest
first, <when> being the time the release was made, in UTC
(2026-12-27T18:30:00Z), or for the releases made before it was written so,
only a day. The newest must give its time: every download is dated by it,
from a clone, from the source archive and from the Debian source package
alike. It must also be the version of project() in CMakeLists.txt.

debian/changelog holds every release as a Debian changelog entry, dated at
its time (a day alone at its first second, one second later for each
release of that day below it, so that each entry is later than the one
below); debian/copyright holds LICENSE in Debian's machine-readable form.
Both name debian/control's Maintainer.
"""

import argparse
import datetime
import difflib
import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RELEASE = re.compile(r"^## \[([^]]+)\] - (.+)$")
DAY = re.compile(r"^(\d{4})-(\d{2})-(\d{2})$")
TIME = re.compile(r"^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z$")
PROJECT = re.compile(r"^project\(zembrisk VERSION ([0-9][0-9.]*)[ )]", re.MULTILINE)
MAINTAINER = re.compile(r"^Maintainer: (.+)$", re.MULTILINE)
COPYRIGHT = re.compile(r"^Copyright \(c\) (.+)$")


class Unreadable(Exception):
    """A source file that says what this cannot use, with the reason."""


def read(top, name):
    with open(os.path.join(top, name), encoding="utf-8") as f:
        return f.read()


def parse_when(when, where):
    """(seconds since 1970, whether a time of day was given) of a release
    line's <when>."""
    for pattern, timed in ((TIME, True), (DAY, False)):
        match = pattern.match(when)
        if match:
            try:
                moment = datetime.datetime(*map(int, match.groups()),
                                           tzinfo=datetime.timezone.utc)
            except ValueError as error:
                raise Unreadable("%s: %s is no date (%s)" % (where, when, error))
            return int(moment.timestamp()), timed
    raise Unreadable("%s: %r is neither a time (YYYY-MM-DDTHH:MM:SSZ, UTC) nor a day"
                     " (YYYY-MM-DD)" % (where, when))


def releases(changelog):
    """[(version, seconds, timed, lines)] of CHANGELOG.md's text, newest
    first: each release with its time and the lines that describe it.
    Raises Unreadable where the dates are not in order."""
    found = []
    for number, line in enumerate(changelog.split("\n"), 1):
        match = RELEASE.match(line)
        if match:
            where = "CHANGELOG.md:%d" % number
            seconds, timed = parse_when(match.group(2), where)
            found.append([match.group(1), seconds, timed, [], where])
        elif found:
            found[-1][3].append(line)
    if not found:
        raise Unreadable("CHANGELOG.md names no release")
    # A day alone: its first second, one on for each older release that day.
    for index, release in enumerate(found):
        if not release[2]:
            day = release[1] // 86400
            release[1] += sum(1 for older in found[index + 1:] if older[1] // 86400 == day)
    for newer, older in zip(found, found[1:]):
        if newer[1] <= older[1]:
            raise Unreadable("%s: %s is not later than %s below it"
                             % (newer[4], newer[0], older[0]))
    return [tuple(release[:4]) for release in found]


def newest(top):
    """(version, seconds) of the newest release, checked against project()
    and against giving its time."""
    version, seconds, timed, _ = releases(read(top, "CHANGELOG.md"))[0]
    project = PROJECT.search(read(top, "CMakeLists.txt"))
    if not project:
        raise Unreadable("CMakeLists.txt: no project(zembrisk VERSION ...)")
    if version != project.group(1):
        raise Unreadable("CHANGELOG.md begins with %s, but the project is %s: describe the"
                         " release there first" % (version, project.group(1)))
    if not timed:
        raise Unreadable("CHANGELOG.md: the newest release, %s, gives a day but no time: write"
                         " it as %s with the time the release is made, in UTC"
                         % (version, stamp(seconds, "%Y-%m-%dT%H:%M:%SZ")))
    return version, seconds


def stamp(seconds, form):
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime(form)


def debian_entry(version, seconds, lines, maintainer):
    """One release as a Debian changelog entry. Headings become items, list
    items sub-items; the lines keep their wrapping, and a paragraph of its
    own is an item of its own."""
    text = "zembrisk (%s) unstable; urgency=medium\n\n" % version
    indent, continued = "  * ", "    "
    for line in lines:
        if line.startswith("### "):
            text += "  * %s:\n" % line[4:]
            indent, continued = "    - ", "      "
        elif line.startswith("- ") and len(line) > 2:
            text += indent + line[2:] + "\n"
        elif line.startswith("  ") and line.strip():
            text += continued + line.lstrip(" ") + "\n"
        elif line:
            text += "  * %s\n" % line
    # The day of the week and the month in English whatever the locale.
    moment = datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc)
    date = "%s, %s %s" % ("Mon Tue Wed Thu Fri Sat Sun".split()[moment.weekday()],
                          moment.strftime("%d"),
                          "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()[
                              moment.month - 1])
    return text + "\n -- %s  %s %s +0000\n" % (maintainer, date, moment.strftime("%Y %H:%M:%S"))


def debian_changelog(changelog, maintainer):
    return "\n".join(debian_entry(version, seconds, lines, maintainer)
                     for version, seconds, _, lines in releases(changelog))


def debian_copyright(licence, maintainer):
    """LICENSE as a machine-readable copyright file: its copyright line, and
    the terms that follow it as the Expat licence's text."""
    holder = None
    terms = []
    for line in licence.split("\n"):
        if holder is None:
            match = COPYRIGHT.match(line)
            if match:
                holder = match.group(1)
        else:
            terms.append(" " + line if line else " .")
    if holder is None:
        raise Unreadable("LICENSE has no line `Copyright (c) <year> <holder>`")
    while terms and terms[0] == " .":
        terms.pop(0)
    while terms and terms[-1] == " .":
        terms.pop()
    return ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            "Upstream-Name: zembrisk\n"
            "Upstream-Contact: %s\n"
            "\n"
            "Files: *\n"
            "Copyright: %s\n"
            "License: Expat\n"
            "\n"
            "License: Expat\n"
            "%s\n" % (maintainer, holder, "\n".join(terms)))


def debian_files(top):
    """{path under top: text} of the Debian files as the sources give them."""
    newest(top)
    control = MAINTAINER.search(read(top, os.path.join("debian", "control")))
    if not control:
        raise Unreadable("debian/control names no Maintainer")
    maintainer = control.group(1)
    return {
        os.path.join("debian", "changelog"): debian_changelog(read(top, "CHANGELOG.md"),
                                                              maintainer),
        os.path.join("debian", "copyright"): debian_copyright(read(top, "LICENSE"), maintainer),
    }


def main(argv, top=TOP):
    parser = argparse.ArgumentParser(prog="release_notes.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="only compare the Debian files with what the sources give")
    mode.add_argument("--time", action="store_true",
                      help="print the newest release's time in seconds since 1970")
    mode.add_argument("--date", action="store_true", help="print the newest release's day")
    mode.add_argument("--version", action="store_true",
                      help="print the newest release's version")
    args = parser.parse_args(argv)
    try:
        if args.time or args.date or args.version:
            version, seconds = newest(top)
            print(version if args.version else
                  seconds if args.time else stamp(seconds, "%Y-%m-%d"))
            return 0
        wanted = debian_files(top)
    except (Unreadable, OSError) as error:
        print("release_notes.py: %s" % error, file=sys.stderr)
        return 1
    stale = []
    for name, text in wanted.items():
        path = os.path.join(top, name)
        try:
            current = read(top, name)
        except FileNotFoundError:
            current = ""
        if current == text:
            continue
        if args.check:
            sys.stdout.writelines(difflib.unified_diff(
                current.splitlines(True), text.splitlines(True), name, name + " (wanted)"))
            stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote %s" % name)
    if stale:
        print("release_notes.py: %s %s not what CHANGELOG.md and LICENSE give: run"
              " cmake/release_notes.py" % (" and ".join(stale), "is" if len(stale) == 1 else "are"),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
