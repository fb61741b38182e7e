"""What a DOS program's link used and what it made, as the checks of its
build need them: the objects the link map names, their call-graph files,
the sections, symbols and relocations readelf lists, and the instructions
objdump reads in them."""

import dataclasses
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


@dataclasses.dataclass(frozen=True)
class Section:
    index: int
    name: str
    kind: str  # PROGBITS, NOBITS, SYMTAB, ...
    address: int
    size: int
    flags: str  # readelf's letters: A is loaded, X is code, W is writable


@dataclasses.dataclass(frozen=True)
class Symbol:
    index: int
    value: int
    size: int
    kind: str  # FUNC, OBJECT, SECTION, NOTYPE, FILE
    bind: str  # LOCAL, GLOBAL, WEAK
    ndx: str  # the index of the section it is defined in, or UND, ABS, COM
    name: str

    @property
    def section(self):
        """The index of the section that defines it; None for one that is
        undefined, absolute or common."""
        return int(self.ndx) if self.ndx.isdigit() else None


@dataclasses.dataclass(frozen=True)
class Relocation:
    applied_to: str  # the section it patches; None when readelf does not say
    kind: str  # R_386_16, R_386_32, R_386_PC32, ...
    symbol: int  # the index of the symbol it refers to


@dataclasses.dataclass(frozen=True)
class ElfFile:
    path: str
    sections: dict  # index -> Section
    symbols: dict  # index -> Symbol
    relocations: list  # [Relocation]


SECTION = re.compile(r"^\s*\[\s*(\d+)\]\s+(.*)$")
RELOCATED = re.compile(r"'\.rela?(\.[^']+)'")


def read_elf(readelf, path):
    """The sections, symbols and relocations of an object file or a linked
    program, as readelf lists them."""
    done = subprocess.run([readelf, "-SsrW", path], capture_output=True, text=True)
    if done.returncode != 0:
        fail("readelf cannot read %s: %s" % (path, done.stderr.strip()))
    elf = ElfFile(path, {}, {}, [])
    part = None
    applied_to = None
    for line in done.stdout.splitlines():
        if line.startswith("Section Headers:"):
            part = "sections"
        elif line.startswith("Relocation section "):
            part = "relocations"
            target = RELOCATED.search(line)
            applied_to = target.group(1) if target else None
        elif line.startswith("Symbol table "):
            part = "symbols"
        fields = line.split()
        if part == "sections":
            header = SECTION.match(line)
            # Name, type, address, offset, size, entry size, flags (none
            # written when there are none), link, info, alignment.
            rest = header.group(2).split() if header else []
            if len(rest) in (9, 10):
                elf.sections[int(header.group(1))] = Section(
                    index=int(header.group(1)), name=rest[0], kind=rest[1],
                    address=int(rest[2], 16), size=int(rest[4], 16),
                    flags=rest[6] if len(rest) == 10 else "")
        elif part == "relocations" and len(fields) >= 3 and fields[2].startswith("R_"):
            # Offset, info (the symbol's index above the type's byte), type.
            elf.relocations.append(Relocation(applied_to=applied_to, kind=fields[2],
                                              symbol=int(fields[1], 16) >> 8))
        elif part == "symbols" and len(fields) >= 7 and fields[0][:-1].isdigit():
            # Number, value, size, type, binding, visibility, section, name.
            elf.symbols[int(fields[0][:-1])] = Symbol(
                index=int(fields[0][:-1]), value=int(fields[1], 16), size=int(fields[2], 0),
                kind=fields[3], bind=fields[4], ndx=fields[6],
                name=fields[7] if len(fields) >= 8 else "")
    return elf


def section_named(elf, name):
    """The section of that name; None when there is none."""
    return next((s for s in elf.sections.values() if s.name == name), None)


def is_code(elf, symbol):
    """Whether the symbol is defined in a section of code."""
    section = elf.sections.get(symbol.section)
    return section is not None and "X" in section.flags


def aliases(elf):
    """Functions of one object defined at the same place under several
    names (as a constructor or destructor of one class is, under C1 and C2
    or D1 and D2): each name with the others."""
    places = {}
    for symbol in elf.symbols.values():
        if symbol.kind == "FUNC" and symbol.name and symbol.section is not None:
            places.setdefault((symbol.section, symbol.value), set()).add(symbol.name)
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


@dataclasses.dataclass(frozen=True)
class Instruction:
    code: bytes  # its prefixes and its own bytes
    mnemonic: str  # as objdump names it, prefixes left out
    operands: str


def instructions(objdump, path):
    """The code of an object or program, function by function, as objdump
    reads it in 16-bit mode: name -> [Instruction]."""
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
        current.append(Instruction(code=code, mnemonic=words[0], operands=" ".join(words[1:])))
    return functions


def layout_marks(elf):
    """Where the linker script says the image and its static storage end."""
    marks = {s.name: s.value for s in elf.symbols.values()
             if s.name in ("__image_end", "__bss_end")}
    if len(marks) != 2:
        fail("%s lacks the linker script's marks" % elf.path)
    return marks
