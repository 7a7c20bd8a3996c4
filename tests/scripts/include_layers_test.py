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

The GUI's parts, lowest first: pieces (the top-level files that are no
window: controls, dialogs, the command table, the lists, the progress dialog,
the Convert action), its sub-folders preferences and preview (a window's own
parts), windows (the top-level WINDOWS), starts (the top-level STARTS, which
start the windows and hand out their commands). A piece never reaches a
window through an include: a window hands its actions to the command table.

    include_layers_test.py SOURCE_DIR
    include_layers_test.py --self-test    the checker against trees of known faults
"""
import os
import re
import sys
import tempfile

LAYERS = {"platform": 0, "engine": 1, "resources": 2, "cli": 3, "gui": 3, "app": 4}
ENGINE_PARTS = {"settings": 0, "records": 1, "targa": 2, "stages": 3, "output": 4,
                "qtgui": 5, "run": 6, "preview": 7}
GUI_PARTS = {"pieces": 0, "preferences": 1, "preview": 2, "windows": 3, "starts": 4}
# The GUI's top-level windows and starts, by file name without ending; every
# other top-level file of gui/ is a piece.
WINDOWS = {"main_window", "preview_window", "about_window", "converter_search_window"}
STARTS = {"windowed_mode", "screenshot_mode", "uninstall_window", "small_window_commands", "module_entry"}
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


def gui_part_of(path):
    """The GUI part of a file of gui/: its sub-folder's name, or "pieces",
    "windows" or "starts" for a top-level file."""
    parts = path.split(os.sep)
    if len(parts) > 2:
        return parts[1]
    name = os.path.splitext(parts[1])[0]
    return "windows" if name in WINDOWS else "starts" if name in STARTS else "pieces"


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
                check = PART_FAULTS.get(own)
                if check is not None:
                    faults += check(path, written, target)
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


def gui_part_faults(path, written, target):
    own, other = gui_part_of(path), gui_part_of(target)
    if own == other:
        return []
    if own not in GUI_PARTS or other not in GUI_PARTS:
        return [f"{path}: includes \"{written}\", a gui folder with no place in the order"]
    if GUI_PARTS[other] > GUI_PARTS[own]:
        return [f"{path}: includes \"{written}\", a gui part above ({other} over {own})"]
    return []


PART_FAULTS = {"engine": engine_part_faults, "gui": gui_part_faults}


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


def tree_faults(root):
    files = list(source_files(root))
    found = includes(root, files)
    faults = layer_faults(found)
    for component in circles(found):
        faults.append("an include circle between " + ", ".join(component))
    return files, faults


# Trees of a few files each, as {path: [included paths]}, and the start of
# the one fault each must give (None: none).
SELF_TEST_TREES = [
    ({"engine/run/a.cpp": ["engine/settings/b.h"], "engine/settings/b.h": []}, None),
    ({"engine/settings/b.cpp": ["engine/run/a.h"], "engine/run/a.h": []},
     "engine/settings/b.cpp: includes \"engine/run/a.h\", an engine part above"),
    ({"engine/x.cpp": ["engine/run/a.h"], "engine/run/a.h": []},
     "engine/x.cpp: includes \"engine/run/a.h\", outside the engine's parts"),
    ({"engine/settings/b.cpp": ["cli/c.h"], "cli/c.h": []},
     "engine/settings/b.cpp: includes \"cli/c.h\", a layer above"),
    ({"cli/c.cpp": ["gui/g.h"], "gui/g.h": []}, "cli/c.cpp: includes \"gui/g.h\", across the layers"),
    ({"gui/preferences/e.cpp": ["gui/main_window.h"], "gui/main_window.h": []},
     "gui/preferences/e.cpp: includes \"gui/main_window.h\", a gui part above (windows over preferences)"),
    ({"gui/commands.cpp": ["gui/preview_window.h"], "gui/preview_window.h": []},
     "gui/commands.cpp: includes \"gui/preview_window.h\", a gui part above (windows over pieces)"),
    ({"gui/main_window.cpp": ["gui/windowed_mode.h"], "gui/windowed_mode.h": []},
     "gui/main_window.cpp: includes \"gui/windowed_mode.h\", a gui part above (starts over windows)"),
    ({"gui/dialogs.cpp": ["gui/preferences/e.h"], "gui/preferences/e.h": []},
     "gui/dialogs.cpp: includes \"gui/preferences/e.h\", a gui part above (preferences over pieces)"),
    ({"gui/preferences/e.cpp": ["gui/preview/v.h"], "gui/preview/v.h": []},
     "gui/preferences/e.cpp: includes \"gui/preview/v.h\", a gui part above (preview over preferences)"),
    ({"gui/odd/o.cpp": ["gui/dialogs.h"], "gui/dialogs.h": []},
     "gui/odd/o.cpp: includes \"gui/dialogs.h\", a gui folder with no place in the order"),
    ({"gui/windowed_mode.cpp": ["gui/main_window.h", "gui/preferences/w.h", "gui/dialogs.h"],
      "gui/main_window.cpp": ["gui/preview_window.h", "gui/dialogs.h"],
      "gui/preview_window.cpp": ["gui/preferences/e.h"], "gui/preview/v.cpp": ["gui/preferences/e.h"],
      "gui/preferences/w.cpp": ["gui/dialogs.h", "gui/commands.h"],
      "gui/main_window.h": [], "gui/preview_window.h": [], "gui/preferences/w.h": [], "gui/preferences/e.h": [],
      "gui/dialogs.h": [], "gui/commands.h": []}, None),
    ({"gui/dialogs.cpp": ["gui/commands.h"], "gui/commands.cpp": ["gui/dialogs.h"],
      "gui/dialogs.h": [], "gui/commands.h": []}, "an include circle between gui/commands, gui/dialogs"),
]


def self_test():
    failures = 0
    for tree, expected in SELF_TEST_TREES:
        with tempfile.TemporaryDirectory() as root:
            for path, named in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                    source.writelines(f'#include "{name}"\n' for name in named)
            _, faults = tree_faults(root)
        if not faults if expected is None else len(faults) == 1 and faults[0].startswith(expected):
            continue
        failures += 1
        print(f"tree {sorted(tree)}: expected {expected!r}, got {faults}")
    print(f"{len(SELF_TEST_TREES)} trees, {failures} wrong")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    files, faults = tree_faults(root)
    if not files:
        print(f"no source files under {root}")
        return 1
    for fault in faults:
        print(fault)
    print(f"{len(files)} files read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
