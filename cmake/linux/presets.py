#!/usr/bin/env python3
"""Writes the presets of the Linux architectures into CMakePresets.json from
their table.

  cmake/linux/presets.py           rewrites them in CMakePresets.json
  cmake/linux/presets.py --check   fails if they are not what the table gives

Each line of architectures.tsv (beside this script) gets a configure, a
build, a test and a workflow preset of its own name. The architecture
presets are those whose configure preset inherits linux-cross; they are
replaced where they stand, and every other preset is left as it is.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "architectures.tsv")
PRESETS = os.path.join(HERE, "..", "..", "CMakePresets.json")
BASE = "linux-cross"
FIELDS = ["name", "triple", "emulator", "debian12", "tests_link", "title"]
CHOICES = {"debian12": {"yes", "no"}, "tests_link": {"dynamic", "static"}}


def read_table(path):
    """The table's lines as dictionaries keyed by FIELDS, in its order;
    exits naming the line when one is malformed."""
    architectures = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            values = line.split("\t")
            where = "%s:%d" % (os.path.relpath(path), number)
            if len(values) != len(FIELDS) or not all(values):
                sys.exit("%s: want %d non-empty tab-separated fields (%s)"
                         % (where, len(FIELDS), ", ".join(FIELDS)))
            row = dict(zip(FIELDS, values))
            for field, choices in CHOICES.items():
                if row[field] not in choices:
                    sys.exit("%s: %s is %r, not one of %s"
                             % (where, field, row[field], ", ".join(sorted(choices))))
            if any(row["name"] == seen["name"] for seen in architectures):
                sys.exit("%s: %s appears twice" % (where, row["name"]))
            architectures.append(row)
    return architectures


def presets(architectures):
    """The presets file, as CMake reads it."""
    configure, build, test, workflow = [], [], [], []
    for a in architectures:
        name, triple, emulator, title = a["name"], a["triple"], a["emulator"], a["title"]
        configure.append({
            "name": name,
            "inherits": "linux-cross",
            "displayName": "%s Linux" % title,
            "description": "Cross build for %s Linux (%s-g++), every test run under %s"
                           % (title, triple, emulator),
            "cacheVariables": {"ZEMBRISK_CROSS_TRIPLE": triple},
        })
        build.append({
            "name": name,
            "configurePreset": name,
            "displayName": "Builds everything for %s" % title,
            "description": "The program and every test of build/%s, compiled by %s-g++; the test"
                           " discovery already runs under %s" % (name, triple, emulator),
        })
        test.append({
            "name": name,
            "inherits": "test-base",
            "configurePreset": name,
            "displayName": "Every test of the %s build, under %s; CTEST_PARALLEL_LEVEL tests at"
                           " once" % (title, emulator),
            "description": "Every test of build/%s, each program started by %s on the cross"
                           " compiler's libraries" % (name, emulator),
        })
        workflow.append({
            "name": name,
            "displayName": "Cross-builds for %s and runs every test under %s" % (title, emulator),
            "description": "The %s preset configured, built and tested (scripts/install-cross-deps"
                           " %s installs what it needs)" % (name, name),
            "steps": [{"type": step, "name": name} for step in ("configure", "build", "test")],
        })
    return {"configurePresets": configure, "buildPresets": build, "testPresets": test,
            "workflowPresets": workflow}


def inherits(preset, base):
    parents = preset.get("inherits", [])
    return base in ([parents] if isinstance(parents, str) else parents)


def merged(current, architectures):
    """The presets file `current` with its architecture presets replaced by
    those of the table, each kind at the place of its first one (the
    configure presets after linux-cross, the others at the end, when there
    are none yet)."""
    ours = presets(architectures)
    cross = {p["name"] for p in current["configurePresets"] if inherits(p, BASE)}
    others = {p["name"] for p in current["configurePresets"]} - cross
    taken = others & {a["name"] for a in architectures}
    if taken:
        sys.exit("%s: already the name of a preset of another kind: %s"
                 % (os.path.relpath(TABLE), ", ".join(sorted(taken))))
    cross |= {a["name"] for a in architectures}
    is_ours = {
        "configurePresets": lambda p: inherits(p, BASE),
        "buildPresets": lambda p: p.get("configurePreset") in cross,
        "testPresets": lambda p: p.get("configurePreset") in cross,
        "workflowPresets": lambda p: p["steps"][0]["name"] in cross,
    }
    result = dict(current)
    for kind, generated in ours.items():
        old = current.get(kind, [])
        places = [i for i, p in enumerate(old) if is_ours[kind](p)]
        if places:
            at = places[0]
        elif kind == "configurePresets":
            at = 1 + next(i for i, p in enumerate(old) if p["name"] == BASE)
        else:
            at = len(old)
        kept = [p for p in old if not is_ours[kind](p)]
        result[kind] = kept[:at] + generated + kept[at:]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="only compare the presets with what the table gives")
    args = parser.parse_args()
    with open(PRESETS, encoding="utf-8") as f:
        text = f.read()
    wanted = json.dumps(merged(json.loads(text), read_table(TABLE)), indent=2) + "\n"
    if args.check:
        if text != wanted:
            sys.exit("the Linux architectures' presets in CMakePresets.json are not what %s"
                     " gives: run %s" % (os.path.relpath(TABLE), sys.argv[0]))
        return
    with open(PRESETS, "w", encoding="utf-8") as f:
        f.write(wanted)


if __name__ == "__main__":
    main()
