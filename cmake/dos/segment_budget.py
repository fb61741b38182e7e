#!/usr/bin/env python3
"""The budget of a tiny-model DOS program: its program segment prefix,
code, data, static storage and deepest stack all share one 64 KiB segment,
and at least 8 KiB of it must stay free (for DOS, the BIOS and interrupts,
which run on the program's stack, and for growth).

The deepest stack is the costliest path through the call graph that the
compiler reports for each object (-fcallgraph-info=su), from main down,
each function counted with its whole frame. An indirect call may reach any
function whose address is taken. Recursion or a frame of unbounded size
makes the depth unknowable, and fails the check; so does anything the
check cannot account for (a function reached or address-taken with no
frame on record, an indirect call with no function it could reach), since
a depth worked out without it could be too small.

A function's frame leaves out two things that this check adds: what a
software interrupt puts on the stack (the pushes the call's own code makes
right before its `int`, and the return frame the `int` pushes), and, for a
function several objects define (an inline function or template kept by
the link from any one of them), a frame other than the caller's copy's:
each such call counts the costliest copy.

Usage: segment_budget.py --elf PROGRAM.elf --map PROGRAM.map
                         --objects OWN_OBJECTS_LIST --readelf READELF
                         --objdump OBJDUMP [--max-image BYTES]
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from object_files import (aliases, call_graph_file, fail, instructions,  # noqa: E402
                          is_code, layout_marks, linked_objects, own_objects, read_elf,
                          section_named, split_prefixes)

SEGMENT = 65536
PREFIX = 0x100  # the program segment prefix DOS puts before the image
REQUIRED_FREE = 8192

NODE = re.compile(r'^node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'^edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
FRAME = re.compile(r'\\n(\d+) bytes \(([a-z,]+)\)')
INDIRECT = "__indirect_call"
# What the `int` instruction itself pushes in real mode: FLAGS, CS and IP.
INT_FRAME = 6


class Graph:
    def __init__(self):
        self.frames = {}  # (unit, name) -> bytes, or None when not on record
        self.calls = {}  # (unit, name) -> [callee name]
        self.copies = {}  # symbol -> [(unit, title)] of every unit defining it
        self.address_taken = {}  # (unit, name) as referred to -> how
        self.local_names = {}  # (unit, symbol) -> (unit, title)
        self.labels = {}  # (unit, title) -> the function as the source names it
        self.aliases = {}  # name -> the other names of the same function
        self.interrupts = {}  # (unit, title) -> (bytes, the costliest `int`)

    def read_unit(self, unit, path, elf):
        nodes = {}
        edges = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                node = NODE.match(line)
                if node:
                    title, label = node.group(1), node.group(2)
                    frame = FRAME.search(label)
                    if frame:
                        if frame.group(2) == "dynamic":
                            fail("%s has a frame of unbounded size" % title)
                        nodes[title] = int(frame.group(1))
                    elif "shape : ellipse" not in line:
                        # Defined here (a function only declared is drawn
                        # as an ellipse), yet with no stack usage: its
                        # frame is unknown.
                        nodes[title] = None
                    else:
                        continue
                    self.labels[(unit, title)] = label.split("\\n")[0]
                    continue
                edge = EDGE.match(line)
                if edge:
                    edges.append((edge.group(1), edge.group(2)))
        bindings = {s.name: s.bind for s in elf.symbols.values()
                    if s.kind == "FUNC" and s.section is not None}
        for name, frame in nodes.items():
            key = (unit, name)
            self.frames[key] = frame
            self.calls[key] = []
            # The compiler puts the source file in front of a title that
            # may not single a function out: one of internal linkage, or a
            # weak one (as an inline function is, which many objects may
            # define); symbols and relocations name it without. Every
            # definition not of internal linkage is a copy the link may
            # keep.
            symbol = name.rsplit(":", 1)[-1]
            if ":" in name:
                self.local_names[(unit, symbol)] = key
            if bindings.get(symbol, "LOCAL" if ":" in name else "GLOBAL") != "LOCAL":
                self.copies.setdefault(symbol, []).append(key)
        for source, target in edges:
            if (unit, source) in self.calls:
                self.calls[(unit, source)].append(target)

    def resolve(self, unit, name):
        """A function by name as seen from one unit: its own of internal
        linkage, otherwise every unit's copy, since the link may keep any;
        failing those, the same under another of its names."""
        found = self.resolve_name(unit, name)
        if found:
            return found
        prefix, _, bare = name.rpartition(":")
        for other in sorted(self.aliases.get(bare, ())):
            found += self.resolve_name(unit, prefix + ":" + other if prefix else other)
        return found

    def resolve_name(self, unit, name):
        own = self.local_names.get((unit, name))
        if own is None and (unit, name) in self.frames:
            own = (unit, name)
        symbol = name.rsplit(":", 1)[-1]
        if own is not None and own not in self.copies.get(symbol, []):
            return [own]
        return list(self.copies.get(symbol, []))

    def add_interrupts(self, unit, code):
        """Counts, in each function of a unit that makes a software
        interrupt, what the interrupt adds to its frame."""
        for name, body in code.items():
            for at, instruction in enumerate(body):
                if instruction.mnemonic != "int":
                    continue
                pushed = 0
                before = at
                while before > 0 and body[before - 1].mnemonic.startswith("push"):
                    before -= 1
                    pushed += pushed_bytes(body[before])
                keys = [k for k in self.resolve(unit, name) if k[0] == unit]
                if not keys:
                    fail("%s makes a software interrupt in %s, which reports no frame"
                         % (unit, name))
                cost = (pushed + INT_FRAME,
                        "int %s (%d bytes)" % (instruction.operands, pushed + INT_FRAME))
                self.interrupts[keys[0]] = max(self.interrupts.get(keys[0], (0, "")), cost)

    def indirect_targets(self):
        """Every function an indirect call may reach. One whose frame is
        unknown would count for nothing, so none may be."""
        targets = []
        for (unit, name), how in sorted(self.address_taken.items()):
            found = self.resolve(unit, name)
            if not found:
                fail("%s takes the address of %s, but no object reports its frame"
                     % (how, name))
            for key in found:
                if self.frames[key] is None:
                    fail("%s takes the address of %s, which has no stack-usage record"
                         % (how, self.labels[key]))
            targets += found
        return targets

    def deepest(self, root):
        best = {}
        on_path = set()
        targets = self.indirect_targets()

        def depth(key):
            if key in best:
                return best[key]
            if key in on_path:
                fail("recursion through %s: the stack depth has no bound" % self.labels[key])
            if self.frames[key] is None:
                fail("%s has no stack-usage record: its frame is unknown" % self.labels[key])
            on_path.add(key)
            worst = (0, [])
            if key in self.interrupts:
                worst = (self.interrupts[key][0], [self.interrupts[key][1]])
            for callee in self.calls[key]:
                if callee == INDIRECT:
                    candidates = targets
                    if not candidates:
                        fail("%s makes an indirect call, but no function's address is "
                             "taken: what it calls is unknown" % self.labels[key])
                else:
                    candidates = self.resolve(key[0], callee)
                    if not candidates:
                        fail("%s calls %s, of which no object reports a frame"
                             % (self.labels[key], callee))
                for c in candidates:
                    d = depth(c)
                    if d[0] > worst[0]:
                        worst = d
            on_path.discard(key)
            # The path shows each function by its name alone.
            step = re.sub(r"\(.*", "", self.labels[key]).split(" ")[-1]
            best[key] = (self.frames[key] + worst[0], [step] + worst[1])
            return best[key]

        return depth(root)


def pushed_bytes(push):
    """What one push puts on the stack of 16-bit code: a word, or a double
    word under the operand-size prefix; eight of them for pusha."""
    prefixes = split_prefixes(push.code)[0]
    size = 4 if 0x66 in prefixes else 2
    return size * 8 if push.mnemonic.startswith("pusha") else size


def address_taken(elf, unit, code_symbols, graph):
    """Functions whose address is stored (not called): absolute relocations,
    in what the program loads, against a function or its code section."""
    for relocation in elf.relocations:
        if relocation.kind not in ("R_386_32", "R_386_16"):
            continue
        # The debugging sections refer to every function; they never run.
        if relocation.applied_to is not None:
            patched = section_named(elf, relocation.applied_to)
            if patched is None or "A" not in patched.flags:
                continue
        symbol = elf.symbols.get(relocation.symbol)
        if symbol is None:
            fail("%s: a relocation names symbol %d, which readelf does not list"
                 % (unit, relocation.symbol))
        how = "%s (in %s)" % (unit, relocation.applied_to)
        if symbol.kind == "SECTION":
            if not is_code(elf, symbol):
                continue
            # Every function in the section may be the one meant.
            inside = [s.name for s in elf.symbols.values()
                      if s.section == symbol.section and s.kind in ("FUNC", "NOTYPE") and s.name]
            if not inside:
                fail("%s refers to the code in %s, in which no function is named"
                     % (how, elf.sections[symbol.section].name))
            for name in inside:
                graph.address_taken.setdefault((unit, name), how)
        elif symbol.ndx == "UND":
            if symbol.name in code_symbols:
                graph.address_taken.setdefault((unit, symbol.name), how)
        elif is_code(elf, symbol):
            graph.address_taken.setdefault((unit, symbol.name), how)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--elf", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--objects", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--max-image", type=int)
    args = parser.parse_args()

    graph = Graph()
    linked = linked_objects(args.map, own_objects(args.objects))
    elf_files = {path: read_elf(args.readelf, path) for path in linked}
    # The names that an object refers to but does not define are code if
    # the program has them in its code; the program knows them all, those
    # of objects this check has missed included.
    program = read_elf(args.readelf, args.elf)
    code_symbols = {s.name for s in program.symbols.values()
                    if s.bind != "LOCAL" and s.name and is_code(program, s)}

    graphed = []
    for unit in linked:
        address_taken(elf_files[unit], unit, code_symbols, graph)
        for name, others in aliases(elf_files[unit]).items():
            graph.aliases.setdefault(name, set()).update(others)
        path = call_graph_file(unit)
        if not os.path.exists(path):
            # The start-up is assembly; it calls main with nothing on the
            # stack.
            if os.path.basename(unit).startswith("start."):
                continue
            fail("no call graph for %s" % unit)
        graph.read_unit(unit, path, elf_files[unit])
        graphed.append(unit)
    for unit in graphed:
        graph.add_interrupts(unit, instructions(args.objdump, unit))

    roots = graph.resolve(None, "main")
    if len(roots) != 1:
        fail("no single main among the linked objects")
    peak, path = graph.deepest(roots[0])

    text = section_named(program, ".text")
    marks = layout_marks(program)
    # The image runs to the end of its last section, gaps for alignment
    # included; static storage follows it.
    image = marks["__image_end"] - PREFIX
    code = text.size if text else 0
    data = image - code
    bss = marks["__bss_end"] - marks["__image_end"]
    used = PREFIX + image + bss + peak
    free = SEGMENT - used
    name = os.path.splitext(os.path.basename(args.elf))[0] + ".com"
    print("%s: %d bytes (code %d, data %d); static storage %d; peak stack %d; "
          "%d of %d bytes free" % (name, image, code, data, bss, peak, free, SEGMENT))
    print("%s: deepest path %s" % (name, " > ".join(path)))
    if free < REQUIRED_FREE:
        fail("%s leaves %d bytes of its segment free, less than %d" % (name, free, REQUIRED_FREE))
    if args.max_image is not None and image > args.max_image:
        fail("%s is %d bytes, more than %d" % (name, image, args.max_image))


if __name__ == "__main__":
    main()
