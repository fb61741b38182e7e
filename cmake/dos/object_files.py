"""What a DOS program's link used and what it made, as the checks of its
build need them: the objects the link map names, their call-graph files,
the sections, symbols and relocations readelf lists, and the instructions
objdump reads in them."""

import os
import re
import subprocess
import sys


def fail(message):
    """Ends the check that failed, saying why."""
    sys.exit("%s: %s" % (os.path.splitext(os.path.basename(sys.argv[0]))[0], message))


MEMBERS_HEADING = "Archive member included to satisfy reference by file (symbol)"
ARCHIVE = re.compile(r"\.(a|lib)$")
OBJECT = re.compile(r"\.o(bj)?$")


def own_objects(list_path):
    """The program's own objects, as the build lists them beside it: one
    absolute path a line."""
    with open(list_path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def link_folder(loaded, own, map_path):
    """The folder the link ran in, from which the map's paths start: the
    one from which each object the map loads is one of the program's own
    (the build tool decides where a link runs; the objects say it)."""
    folders = set()
    for path in loaded:
        relative = os.path.normpath(path)
        if os.path.isabs(relative) or relative.startswith(".."):
            fail("%s loads %s, which is not inside the folder of the link" % (map_path, path))
        found = [o for o in own if os.path.normpath(o).endswith(os.sep + relative)]
        if len(found) != 1:
            fail("%s loads %s, which is not one of the program's own objects" % (map_path, path))
        folders.add(os.path.normpath(found[0])[:-len(relative) - 1])
    if len(folders) != 1:
        fail("%s: cannot tell from the program's own objects where the link ran" % map_path)
    return folders.pop()


def linked_objects(map_path, own):
    """Every object file the link used, as an absolute path: the program's
    own, and those taken from its (thin) archives."""
    with open(map_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    members = []
    if MEMBERS_HEADING in lines:
        at = lines.index(MEMBERS_HEADING) + 1
        while at < len(lines) and lines[at].strip() == "":
            at += 1
        # The list runs to the next empty line. ld puts the reason on the
        # object's own line when its path is short, and on the next line,
        # indented, otherwise.
        while at < len(lines) and lines[at].strip() != "":
            line = lines[at]
            at += 1
            if line[0].isspace():
                continue
            path = line.split()[0]
            if "(" in path or not OBJECT.search(path):
                fail("%s names %s: every library of a DOS program must be a thin "
                     "archive, of which the map names each object's own path" % (map_path, path))
            members.append(path)
    loaded = []
    for line in lines:
        if not line.startswith("LOAD "):
            continue
        path = line[len("LOAD "):].strip()
        if ARCHIVE.search(path):
            continue  # its objects used are listed above
        if not OBJECT.search(path):
            fail("%s: cannot tell what the link loaded as %s" % (map_path, path))
        loaded.append(path)
    folder = link_folder(loaded, own, map_path)
    return sorted({os.path.normpath(os.path.join(folder, p)) for p in members + loaded})


def call_graph_file(path):
    """The -fcallgraph-info file written beside an object."""
    return OBJECT.sub(".ci", path)


def read_object(readelf, path):
    """The sections, symbols and relocations of an object file."""
    done = subprocess.run([readelf, "-SsrW", path], capture_output=True, text=True)
    if done.returncode != 0:
        fail("readelf cannot read %s: %s" % (path, done.stderr.strip()))
    record = {"sections": {}, "symbols": {}, "relocations": []}
    part = None
    applied_to = None
    for line in done.stdout.splitlines():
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
                    record["sections"][int(m.group(1))] = (rest[0], flags)
        elif part == "relocations" and len(fields) >= 3 and fields[2].startswith("R_"):
            record["relocations"].append((applied_to, fields[2], int(fields[1], 16) >> 8))
        elif part == "symbols" and len(fields) >= 7 and fields[0][:-1].isdigit():
            name = fields[7] if len(fields) >= 8 else ""
            record["symbols"][int(fields[0][:-1])] = (fields[3], fields[4], fields[6], name,
                                                      int(fields[1], 16))
    return record


def section_flags(record, name):
    for section, flags in record["sections"].values():
        if section == name:
            return flags
    return ""


def is_code(record, ndx):
    return ndx.isdigit() and "X" in record["sections"].get(int(ndx), ("", ""))[1]


def aliases(record):
    """Functions of one object defined at the same place under several
    names (as a constructor or destructor of one class is, under C1 and C2
    or D1 and D2): each name with the others."""
    places = {}
    for kind, _, ndx, name, value in record["symbols"].values():
        if kind == "FUNC" and name and ndx.isdigit():
            places.setdefault((ndx, value), set()).add(name)
    same = {}
    for names in places.values():
        for name in names:
            same[name] = names - {name}
    return same


INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\t([0-9a-f ]+?)\s*(?:\t(.*))?$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
# Words objdump writes before a mnemonic.
PREFIXES = {"data16", "data32", "addr16", "addr32", "lock", "rep", "repz", "repnz", "repe",
            "repne", "cs", "ds", "es", "ss", "fs", "gs"}
# Bytes that may stand before an instruction's own: the segment overrides,
# operand and address size, lock and the repeats.
PREFIX_BYTES = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3}


def split_prefixes(code):
    """An instruction's bytes as its prefixes and the instruction's own."""
    at = 0
    while at < len(code) and code[at] in PREFIX_BYTES:
        at += 1
    return code[:at], code[at:]


def instructions(objdump, path):
    """The code of an object or program, function by function, as objdump
    reads it in 16-bit mode: name -> [(bytes, mnemonic, operands)]."""
    # -w keeps each instruction's bytes on its own line.
    done = subprocess.run([objdump, "-d", "-w", "-m", "i8086", path], capture_output=True,
                          text=True)
    if done.returncode != 0:
        fail("objdump cannot read %s: %s" % (path, done.stderr.strip()))
    functions = {}
    current = None
    for line in done.stdout.splitlines():
        function = FUNCTION.match(line)
        if function:
            current = functions.setdefault(function.group(1), [])
            continue
        instruction = INSTRUCTION.match(line)
        if not instruction or current is None:
            continue
        code = bytes.fromhex(instruction.group(1).replace(" ", ""))
        words = (instruction.group(2) or "").split()
        while words and words[0] in PREFIXES:
            words = words[1:]
        if not words:
            continue
        current.append((code, words[0], " ".join(words[1:])))
    return functions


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
