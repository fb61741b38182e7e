#!/usr/bin/env python3
"""check_web_zip.py ZIP SITE ONE_FILE_PAGE MANUAL README_MD: the web zip
holds, in one folder named as the zip, the site's files and the one-file
page as they were built, the manual as text, a README and the project's
README.md, whose section the README sends a script's author to; the page,
the one-file page and the script each carry a one-line licence notice."""

import os
import re
import sys
import zipfile

# A line that names the licence: "... MIT License ...", "SPDX-License-
# Identifier: MIT", in any comment syntax.
NOTICE = re.compile(r"licen[cs]e.*\bMIT\b|\bMIT\b.*licen[cs]e", re.IGNORECASE)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    zip_path, site, one_file, manual, readme_md = argv[1:]
    folder = os.path.basename(zip_path)[:-len(".zip")]
    expected = {name: os.path.join(site, name) for name in os.listdir(site)}
    expected[os.path.basename(one_file)] = one_file
    expected["zembrisk.txt"] = manual
    expected["README.md"] = readme_md
    with zipfile.ZipFile(zip_path) as z:
        members = {n for n in z.namelist() if not n.endswith("/")}
        wanted = {folder + "/" + name for name in expected} | {folder + "/README.txt"}
        check(members == wanted, "the zip holds %r, not %r" % (sorted(members), sorted(wanted)))
        for name, path in expected.items():
            with open(path, "rb") as f:
                check(folder + "/" + name in members and z.read(folder + "/" + name) == f.read(),
                      "%s in the zip is not the one built" % name)
        if folder + "/README.txt" in members:
            readme = z.read(folder + "/README.txt").decode("ascii", "replace")
            check(os.path.basename(one_file) in readme, "README.txt does not name the page")
            section = re.search(r'README\.md\'s section\s+"([^"]+)"', readme)
            check(section is not None, "README.txt sends no one to a section of README.md")
            if section and folder + "/README.md" in members:
                text = z.read(folder + "/README.md").decode("utf-8")
                heading = re.search(r"^#+ %s\n(.*?)(?=^#+ |\Z)" % re.escape(section.group(1)),
                                    text, re.MULTILINE | re.DOTALL)
                check(heading is not None and "Content-Security-Policy" in heading.group(1)
                      and "run(" in heading.group(1) and "mount(" in heading.group(1),
                      "README.md's section %r does not tell run(), mount() and the "
                      "Content-Security-Policy" % section.group(1))
        for name in ["index.html", "zembrisk.js", os.path.basename(one_file)]:
            if folder + "/" + name in members:
                text = z.read(folder + "/" + name).decode("utf-8", "replace")
                check(any(NOTICE.search(line) for line in text.splitlines()[:10]),
                      "%s carries no licence notice in its first lines" % name)
    if failures:
        return 1
    print("the web zip holds the site, the one-file page, the manual and the READMEs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
