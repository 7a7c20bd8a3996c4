#!/usr/bin/env python3
"""Reads the quoted includes of every source file of the program's layers and
fails on an include that looks up a layer or across one, and on any circle of
includes between files, a header and its source counted as one (so that two
sources including each other's headers are a circle as well).

The layers, lowest first: platform, engine, resources, then cli and gui (which
never include each other), then app. A layer's sub-folders belong to it. The
engine's parts are ordered the same way, lowest first: settings, records,
targa, stages, output, qtgui (the drawing stages' Qt half), run, preview; a
part includes only itself and the parts below it.

    include_layers_test.py SOURCE_DIR
"""
import os
import re
import sys

LAYERS = {"platform": 0, "engine": 1, "resources": 2, "cli": 3, "gui": 3, "app": 4}
ENGINE_PARTS = {"settings": 0, "records": 1, "targa": 2, "stages": 3, "output": 4,
                "qtgui": 5, "run": 6, "preview": 7}
SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def source_files(root):
    for layer in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, layer)):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, written):
    """The tree's file an include names (beside the including file first, then
    from the top of the tree), or None for one outside the tree."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, written))
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def layer_of(path):
    return path.split(os.sep, 1)[0]


def engine_part_of(path):
    """The engine part a file of the engine belongs to, None for a file of
    the engine's own folder or of another layer."""
    parts = path.split(os.sep)
    if parts[0] != "engine" or len(parts) < 3:
        return None
    return parts[1]


def unit_of(path):
    """A header and its source are one unit: the path without its ending."""
    return os.path.splitext(path)[0]


def includes(root, files):
    found = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        found[path] = [(written, resolve(root, path, written)) for written in INCLUDE.findall(text)]
    return found


def layer_faults(found):
    faults = []
    for path, named in found.items():
        own = layer_of(path)
        for written, target in named:
            if target is None:
                continue
            other = layer_of(target)
            if own == other:
                faults += engine_part_faults(path, written, target)
                continue
            if LAYERS[other] > LAYERS[own]:
                faults.append(f"{path}: includes \"{written}\", a layer above ({other} over {own})")
            elif LAYERS[other] == LAYERS[own]:
                faults.append(f"{path}: includes \"{written}\", across the layers ({own} and {other})")
    return faults


def engine_part_faults(path, written, target):
    own, other = engine_part_of(path), engine_part_of(target)
    if own == other:
        return []
    if own is None or other is None:
        return [f"{path}: includes \"{written}\", outside the engine's parts"]
    if own not in ENGINE_PARTS or other not in ENGINE_PARTS:
        return [f"{path}: includes \"{written}\", an engine folder with no place in the order"]
    if ENGINE_PARTS[other] > ENGINE_PARTS[own]:
        return [f"{path}: includes \"{written}\", an engine part above ({other} over {own})"]
    return []


def circles(found):
    """Each circle of the units' include graph once, as its units in order."""
    graph = {}
    for path, named in found.items():
        edges = graph.setdefault(unit_of(path), set())
        for _, target in named:
            if target is not None and unit_of(target) != unit_of(path):
                edges.add(unit_of(target))
    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    return components


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    files = list(source_files(root))
    if not files:
        print(f"no source files under {root}")
        return 1
    found = includes(root, files)
    faults = layer_faults(found)
    for component in circles(found):
        faults.append("an include circle between " + ", ".join(component))
    for fault in faults:
        print(fault)
    print(f"{len(files)} files read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
