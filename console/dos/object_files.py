"""What the DOS programs' link used and what it made, as the segment
budget check needs it: the objects the link map names, their call-graph
files, and the sections, symbols and relocations readelf lists."""

import glob
import os
import re
import subprocess
import sys


def fail(message):
    sys.exit("segment budget: " + message)


MEMBERS_HEADING = "Archive member included to satisfy reference by file (symbol)"
# An archive member pulled into the link, and why. ld puts the reason on the
# member's own line when the name is short, and on the next line otherwise.
MEMBER = re.compile(r"^([^\s(]+)\(([^()\s]+)\)(?:\s+\S.*)?$")


def linked_objects(map_path):
    """The object files the link used: archive members as (archive, member),
    plain objects as (path, None)."""
    objects = []
    with open(map_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    members = set()
    if MEMBERS_HEADING in lines:
        at = lines.index(MEMBERS_HEADING) + 1
        while at < len(lines) and lines[at].strip() == "":
            at += 1
        # The list runs to the next empty line; reasons are indented.
        while at < len(lines) and lines[at].strip() != "":
            line = lines[at]
            at += 1
            if line[0].isspace():
                continue
            member = MEMBER.match(line)
            if not member:
                fail("%s: cannot read the archive member in %r" % (map_path, line))
            members.add((member.group(1), member.group(2)))
    objects += sorted(members)
    for line in lines:
        if not line.startswith("LOAD "):
            continue
        path = line[len("LOAD "):].strip()
        if re.search(r"\.(a|lib)$", path):
            continue  # its members used are listed above
        if not re.search(r"\.o(bj)?$", path):
            fail("%s: cannot tell what the link loaded as %s" % (map_path, path))
        objects.append((path, None))
    return objects


def call_graph_file(archive, member):
    """The -fcallgraph-info file written beside an object."""
    if member is None:
        return re.sub(r"\.o(bj)?$", ".ci", archive)
    # CMake keeps a library's objects under CMakeFiles/<library>.dir/.
    library = os.path.splitext(os.path.basename(archive))[0]
    library = re.sub(r"^lib", "", library)
    folder = os.path.join(os.path.dirname(archive), "CMakeFiles", library + ".dir")
    name = re.sub(r"\.o(bj)?$", ".ci", member)
    found = glob.glob(os.path.join(folder, "**", name), recursive=True)
    if len(found) != 1:
        return None
    return found[0]


def read_objects(readelf, path):
    """The sections, symbols and relocations of an object file, or of each
    member of an archive, by member name (None for a plain object)."""
    out = subprocess.run([readelf, "-SsrW", path], check=True, capture_output=True,
                         text=True).stdout
    objects = {}
    current = None
    part = None
    for line in out.splitlines():
        header = re.match(r"^File: \S+\((\S+)\)$", line)
        if header or current is None:
            current = {"sections": {}, "symbols": {}, "relocations": []}
            objects[header.group(1) if header else None] = current
            part = None
            if header:
                continue
        if line.startswith("Section Headers:"):
            part = "sections"
        elif line.startswith("Relocation section "):
            part = "relocations"
            target = re.search(r"'\.rela?(\.[^']+)'", line)
            applied_to = target.group(1) if target else None
        elif line.startswith("Symbol table "):
            part = "symbols"
        fields = line.split()
        if part == "sections":
            m = re.match(r"^\s*\[\s*(\d+)\]\s+(.*)$", line)
            if m:
                rest = m.group(2).split()
                if len(rest) >= 9:
                    flags = rest[6] if len(rest) == 10 else ""
                    current["sections"][int(m.group(1))] = (rest[0], flags)
        elif part == "relocations" and len(fields) >= 3 and fields[2].startswith("R_"):
            current["relocations"].append((applied_to, fields[2], int(fields[1], 16) >> 8))
        elif part == "symbols" and len(fields) >= 7 and fields[0][:-1].isdigit():
            name = fields[7] if len(fields) >= 8 else ""
            current["symbols"][int(fields[0][:-1])] = (fields[3], fields[4], fields[6], name)
    return objects


def section_flags(record, name):
    for section, flags in record["sections"].values():
        if section == name:
            return flags
    return ""


def is_code(record, ndx):
    return ndx.isdigit() and "X" in record["sections"].get(int(ndx), ("", ""))[1]


def unit_of(archive, member):
    return archive if member is None else archive + "(" + member + ")"


def section_sizes(readelf, elf):
    out = subprocess.run([readelf, "-SW", elf], check=True, capture_output=True, text=True).stdout
    sizes = {}
    for line in out.splitlines():
        m = re.match(r"^\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)", line)
        if m:
            sizes[m.group(1)] = int(m.group(2), 16)
    return sizes


def layout_symbols(readelf, elf):
    out = subprocess.run([readelf, "-sW", elf], check=True, capture_output=True, text=True).stdout
    marks = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 8 and fields[7] in ("__image_end", "__bss_end"):
            marks[fields[7]] = int(fields[1], 16)
    if len(marks) != 2:
        fail("%s lacks the linker script's marks" % elf)
    return marks
