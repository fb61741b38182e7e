#!/usr/bin/env python3
"""The budget of a tiny-model DOS program: its program segment prefix,
code, data, static storage and deepest stack all share one 64 KiB segment,
and at least 8 KiB of it must stay free (for DOS, the BIOS and interrupts,
which run on the program's stack, and for growth).

The deepest stack is the costliest path through the call graph that the
compiler reports for each object (-fcallgraph-info=su), from main down,
each function counted with its whole frame. An indirect call may reach any
function whose address is taken. Recursion or a frame of unbounded size
makes the depth unknowable, and fails the check.

Usage: segment_budget.py --elf PROGRAM.elf --map PROGRAM.map --readelf READELF
                         [--max-image BYTES]
"""

import argparse
import glob
import os
import re
import subprocess
import sys

SEGMENT = 65536
PREFIX = 0x100  # the program segment prefix DOS puts before the image
REQUIRED_FREE = 8192

NODE = re.compile(r'^node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'^edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
FRAME = re.compile(r'\\n(\d+) bytes \(([a-z,]+)\)')
INDIRECT = "__indirect_call"


def fail(message):
    sys.exit("segment budget: " + message)


def linked_objects(map_path):
    """The object files the link used: archive members as (archive, member),
    plain objects as (path, None)."""
    objects = []
    with open(map_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    members = re.findall(r"^(\S+\.(?:a|lib))\((\S+?\.o(?:bj)?)\)$", text, re.M)
    objects += sorted(set(members))
    for path in re.findall(r"^LOAD (\S+\.o(?:bj)?)$", text, re.M):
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


class Graph:
    def __init__(self):
        self.frames = {}  # (unit, name) -> bytes
        self.calls = {}  # (unit, name) -> [callee name]
        self.global_names = {}  # name -> [(unit, name)]
        self.address_taken = set()  # (unit, name) as referred to
        self.local_names = {}  # (unit, symbol) -> (unit, title)
        self.labels = {}  # (unit, title) -> the function as the source names it

    def read_unit(self, unit, path):
        nodes = {}
        edges = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                node = NODE.match(line)
                if node:
                    frame = FRAME.search(node.group(2))
                    if frame:
                        if frame.group(2) == "dynamic":
                            fail("%s has a frame of unbounded size" % node.group(1))
                        nodes[node.group(1)] = int(frame.group(1))
                        self.labels[(unit, node.group(1))] = node.group(2).split("\\n")[0]
                    continue
                edge = EDGE.match(line)
                if edge:
                    edges.append((edge.group(1), edge.group(2)))
        for name, frame in nodes.items():
            key = (unit, name)
            self.frames[key] = frame
            self.calls[key] = []
            self.global_names.setdefault(name, []).append(key)
            # A function of internal linkage is titled with its source file
            # in front; symbols and relocations name it without.
            if ":" in name:
                self.local_names[(unit, name.rsplit(":", 1)[1])] = key
        for source, target in edges:
            if (unit, source) in self.calls:
                self.calls[(unit, source)].append(target)

    def resolve(self, unit, name):
        """A function by name as seen from one unit: its own first, then
        any other unit's."""
        if (unit, name) in self.frames:
            return [(unit, name)]
        if (unit, name) in self.local_names:
            return [self.local_names[(unit, name)]]
        return self.global_names.get(name, [])

    def deepest(self, root):
        best = {}
        on_path = set()
        targets = [k for u, n in self.address_taken for k in self.resolve(u, n)]

        def depth(key):
            if key in best:
                return best[key]
            if key in on_path:
                fail("recursion through %s: the stack depth has no bound" % key[1])
            on_path.add(key)
            worst = (0, [])
            for callee in self.calls[key]:
                if callee == INDIRECT:
                    candidates = targets
                else:
                    candidates = self.resolve(key[0], callee)
                    if not candidates:
                        fail("%s calls %s, of which no object reports a frame" % (key[1], callee))
                for c in candidates:
                    d = depth(c)
                    if d[0] > worst[0]:
                        worst = d
            on_path.discard(key)
            best[key] = (self.frames[key] + worst[0], [self.labels[key]] + worst[1])
            return best[key]

        return depth(root)


def address_taken(readelf, archive, member, graph):
    """Functions whose address is stored (not called): absolute relocations
    against a function or its own section."""
    out = subprocess.run([readelf, "-rW", archive], check=True, capture_output=True, text=True).stdout
    current_member = None
    for line in out.splitlines():
        header = re.match(r"^File: \S+\((\S+)\)$", line)
        if header:
            current_member = header.group(1)
            continue
        if member is not None and current_member != member:
            continue
        fields = line.split()
        if len(fields) >= 5 and fields[2] in ("R_386_32", "R_386_16"):
            name = fields[4]
            if name.startswith(".text."):
                name = name[len(".text."):]
            graph.address_taken.add((unit_of(archive, member), name))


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--elf", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--max-image", type=int)
    args = parser.parse_args()

    graph = Graph()
    for archive, member in linked_objects(args.map):
        path = call_graph_file(archive, member)
        if path is None or not os.path.exists(path):
            # The start-up is assembly; it calls main with nothing on the
            # stack.
            if member is not None and member.startswith("start."):
                continue
            fail("no call graph for %s" % unit_of(archive, member))
        graph.read_unit(unit_of(archive, member), path)
        address_taken(args.readelf, archive, member, graph)

    roots = graph.resolve(None, "main")
    if len(roots) != 1:
        fail("no single main among the linked objects")
    peak, path = graph.deepest(roots[0])

    sizes = section_sizes(args.readelf, args.elf)
    marks = layout_symbols(args.readelf, args.elf)
    # The image runs to the end of its last section, gaps for alignment
    # included; static storage follows it.
    image = marks["__image_end"] - PREFIX
    code = sizes.get(".text", 0)
    data = image - code
    bss = marks["__bss_end"] - marks["__image_end"]
    used = PREFIX + image + bss + peak
    free = SEGMENT - used
    name = os.path.splitext(os.path.basename(args.elf))[0] + ".com"
    print("%s: %d bytes (code %d, data %d); static storage %d; peak stack %d; "
          "%d of %d bytes free" % (name, image, code, data, bss, peak, free, SEGMENT))
    print("%s: deepest path %s" % (name, " > ".join(re.sub(r"\(.*", "", p).split(" ")[-1] for p in path)))
    if free < REQUIRED_FREE:
        fail("%s leaves %d bytes of its segment free, less than %d" % (name, free, REQUIRED_FREE))
    if args.max_image is not None and image > args.max_image:
        fail("%s is %d bytes, more than %d" % (name, image, args.max_image))


if __name__ == "__main__":
    main()
