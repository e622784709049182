#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The folders of src/ and what each may include, as one table.

Reads every #include "..." line under src/ and fails on an include that
the table does not allow and on any cycle between folders. A new edge is a
decision made here, visibly, in its own commit.
"""
import pathlib
import re
import sys

# Bottom to top. Each row: a folder and what it may include, each a folder
# or a single header. Features (floor 5) use each other only through a
# header named here: such a header is a seam.
FEATURE_BASE = ["interaction", "convert", "formats", "platform"]
FEATURES = ["tools", "text", "patterns", "files", "help"]
ALLOWED = {
    # 1: the machine interface and its plain types, and the back-ends,
    # each of which uses only the interface.
    "platform": [],
    "platform/headless": ["platform"],
    "platform/window": ["platform"],
    # The page plays a key script at start-up, as the headless back-end does.
    "platform/web": ["platform", "platform/headless/key_script.h"],
    # 2 and 3: program-free, so that the converter and the page can take
    # them alone.
    "formats": ["platform"],
    "convert": ["formats", "platform"],
    # 4: what commands are made of.
    "interaction": ["formats", "platform"],
    # 5: the commands. Text, dot graphics and the print command open the
    # help pages in the middle of a command.
    "tools": FEATURE_BASE + ["help/help_viewer.h"],
    "text": FEATURE_BASE + ["help/help_viewer.h"],
    "patterns": FEATURE_BASE,
    "files": FEATURE_BASE,
    "help": FEATURE_BASE,
    # 6: the program.
    "shell": FEATURES + FEATURE_BASE,
    # 7: the mains, the command line and the back-end registry.
    "host": ["shell"] + FEATURES + FEATURE_BASE +
            ["platform/headless", "platform/window", "platform/web"],
    ".": ["host", "shell"] + FEATURES + FEATURE_BASE,
}

# The rule that needs no table to read: nothing of the program's own layers
# in the formats or the converter.
PROGRAM_FREE = ["formats", "convert"]
PROGRAM_LAYERS = ["interaction", "shell", "host"] + FEATURES

# The commands reach the machine through the facets they are handed
# (platform/facets.h), never the whole Platform.
FACETS_ONLY = FEATURES
WHOLE_PLATFORM = re.compile(r'\bPlatform\b|\.platform\b|"platform/platform\.h"')
# Nor the program's whole services: a command takes the bundle of its
# family (interaction/capabilities.h), and so does every step inside it.
WHOLE_SERVICES = re.compile(r'\bServices\b|"interaction/services\.h"')

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".cpp", ".def"}


def folder_of(path, src):
    """The table's folder for a file under src (its deepest listed one)."""
    parts = path.relative_to(src).parent.parts
    for depth in range(len(parts), 0, -1):
        name = "/".join(parts[:depth])
        if name in ALLOWED:
            return name
    return "/".join(parts) if parts else "."


def allows(rules, target_folder, target):
    return any(rule == target_folder or rule == target for rule in rules)


def find_cycle(graph):
    """A list of folders that runs round, or None."""
    state = {}
    trail = []

    def visit(node):
        state[node] = "open"
        trail.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        trail.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        source = folder_of(path, src)
        where = path.relative_to(src)
        if source not in ALLOWED:
            faults.append(f"src/{where}: folder {source} has no row in the table")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            code = line.split("//", 1)[0]
            if source in FACETS_ONLY and WHOLE_PLATFORM.search(code):
                faults.append(f"src/{where}:{number}: {source} uses the whole Platform; "
                              "a command takes the facets it uses")
            if source in FACETS_ONLY and WHOLE_SERVICES.search(code):
                faults.append(f"src/{where}:{number}: {source} uses the whole Services; "
                              "a command takes the bundle of its family")
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not (src / target).is_file():
                continue  # a header beside a test or a generated one
            target_folder = folder_of(src / target, src)
            if target_folder == source:
                continue
            graph.setdefault(source, set()).add(target_folder)
            if source in PROGRAM_FREE and target_folder in PROGRAM_LAYERS:
                faults.append(f"src/{where}:{number}: {source} is program-free and must not "
                              f"include {target}")
            elif not allows(ALLOWED[source], target_folder, target):
                faults.append(f"src/{where}:{number}: {source} may not include {target} "
                              f"(no edge {source} -> {target_folder} in the table)")
    cycle = find_cycle(graph)
    if cycle:
        faults.append("the folders include each other round: " + " -> ".join(cycle))
    table_cycle = find_cycle({folder: {rule if rule in ALLOWED else rule.rsplit("/", 1)[0]
                                       for rule in rules}
                              for folder, rules in ALLOWED.items()})
    if table_cycle:
        faults.append("the table itself runs round: " + " -> ".join(table_cycle))
    for fault in faults:
        print(fault, file=sys.stderr)
    edges = sum(len(targets) for targets in graph.values())
    print(f"{edges} edges between {len(graph)} folders; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
