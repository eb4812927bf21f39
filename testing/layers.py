#!/usr/bin/env python3
"""The layer order of the repository, checked on every #include "...".

Each source file belongs to the unit whose path prefix is the longest match of
its path; an include belongs to the unit of the file it names (a generated
header by the path it is included under). A file may include its own unit and
the units its row names, nothing else. A source folder that no row names fails
too, so a new folder takes its place in the order before it holds code.

Usage: layers.py <source root>   (exit status 1 on a forbidden edge)
"""
import os
import re
import sys

# "bridge" is what both sides share: the codec and the generated records and
# function table. The generated core half (api.h) and app half
# (client_calls.h) are units of their own.
CORE_BASE = "platform testing bridge"
APP_BASE = "platform testing bridge include bridge/generated/client_calls.h"

# unit -> the units it may include besides itself. Within the core and within
# the app each folder sees only the folders below it.
TABLE = {
    "platform": "testing",
    "testing": "platform",
    "include": "",
    "bridge": "testing",
    "core/store": "platform testing",
    "core/domain": f"core/store {CORE_BASE}",
    "core/sync": f"core/domain core/store {CORE_BASE}",
    "core/lan": f"core/domain core/store {CORE_BASE}",
    "core/relay": f"core/domain core/store {CORE_BASE}",
    "core/bridge": f"core/sync core/lan core/relay core/domain core/store include bridge/generated/api.h {CORE_BASE}",
    "core": "core/bridge",
    "app/native": APP_BASE,
    "app/ui": f"app/native {APP_BASE}",
    "app/shell": f"app/ui app/native {APP_BASE}",
    "app/domain": f"app/shell app/ui app/native {APP_BASE}",
    "app/printing": f"app/domain app/shell app/ui app/native {APP_BASE}",
    "app/features": f"app/printing app/domain app/shell app/ui app/native {APP_BASE}",
    "app": f"app/features app/printing app/domain app/shell app/ui app/native {APP_BASE}",
    "runner": "platform testing",
    # The precompiled headers of the test programs: library headers only.
    "cmake": "",
    "update": "platform testing",
    # Benchmarks measure every part from inside, as the parts' own tests do.
    "bench": "*",
}
# Units only ever included: generated headers, by the path they are included as.
GENERATED = ["bridge/generated/api.h", "bridge/generated/client_calls.h"]

SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    best = None
    for unit in list(TABLE) + GENERATED:
        if (path == unit or path.startswith(unit + "/")) and (best is None or len(unit) > len(best)):
            best = unit
    return best


def resolve(root, source, name):
    """The repository path an include names: from the root, else beside the
    including file; a name found in neither is generated and kept as written."""
    if os.path.exists(os.path.join(root, name)):
        return os.path.normpath(name)
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if os.path.exists(os.path.join(root, beside)) or "/" not in name:
        return beside
    return os.path.normpath(name)


def sources(root):
    """Every source file of the tree; hidden folders and build trees (a folder
    holding a CMakeCache.txt) are not sources."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".")
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            if SOURCE.search(name):
                yield os.path.relpath(os.path.join(folder, name), root)


def forbidden_edges(root):
    for source in sources(root):
        unit = unit_of(source)
        if unit is None:
            yield f"{source}: in no unit of the layer table"
            continue
        allowed = set(TABLE[unit].split()) | {unit}
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line, match in ((text.count("\n", 0, m.start()) + 1, m) for m in INCLUDE.finditer(text)):
            target = resolve(root, source, match.group(1))
            to = unit_of(target)
            if "*" in allowed or to in allowed:
                continue
            yield f"{source}:{line}: {unit} may not include {match.group(1)} ({to or 'outside every unit'})"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    edges = list(forbidden_edges(sys.argv[1]))
    for edge in edges:
        print(edge)
    if edges:
        print(f"{len(edges)} include(s) against the layer order")
        sys.exit(1)


if __name__ == "__main__":
    main()
