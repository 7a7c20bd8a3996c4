#!/usr/bin/python3
"""Reads every drop-down list of the main window and of the nine preferences
pages over AT-SPI, as a screen reader does, on a private X display with a
session bus and an accessibility bus of its own. Each list must be named by
its label, hold its entries as list items under a list, and show its entry
as the selected item and as its text.

    list_tree_test.py MORVALE PREFERENCES_LOOK [--table]

With --table the lists found are printed as name | entry | entries. Exits 77
(skipped) where Xvfb, a session bus or the accessibility bus cannot start.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PAGES = ["General", "Interface", "Input", "Output", "Transform", "Adjustment", "Frame",
         "Watermark", "Advanced"]


def skip(reason):
    print("list_tree_test: skipped: " + reason)
    sys.exit(SKIP)


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


class Session:
    """Xvfb and a session bus, both ours, ended with their process groups."""

    def __init__(self, work):
        self.processes = []
        self.work = work

    def start(self):
        for tool in ("Xvfb", "dbus-daemon"):
            if shutil.which(tool) is None:
                skip(tool + " is not installed")
        if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
            skip("at-spi2-core is not installed")
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            skip("Xvfb did not start")
        bus = os.path.join(self.work, "bus")
        # The buses inherit this environment: the accessibility bus's socket
        # goes into our own runtime folder, not into one under the home folder
        # that every other session of the same user would share.
        os.environ.update({
            "DISPLAY": ":" + number,
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + bus,
            "XDG_RUNTIME_DIR": self.work,
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        })
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.pop("WAYLAND_DISPLAY", None)
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    "--address=unix:path=" + bus])
        if not wait_for(lambda: os.path.exists(bus), 10):
            skip("the session bus did not start")

    def spawn(self, command, **options):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True, **options)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            process.wait()


def accessibility():
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi
    except (ImportError, ValueError) as error:
        skip("pyatspi is not installed (%s)" % error)
    return pyatspi


def find_application(pyatspi, pid, seconds=30):
    from gi.repository import GLib

    def look():
        # The desktop's list of applications follows the registry's events,
        # which arrive through the main loop; read it afresh each time.
        while GLib.MainContext.default().iteration(False):
            pass
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for application in desktop:
            if application is not None and application.get_process_id() == pid:
                frames = [child for child in application if child is not None]
                if frames:
                    return application
        return None
    return wait_for(look, seconds)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def labelled_by(pyatspi, node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def read_list(pyatspi, node):
    """The list as a screen reader meets it, and what is wrong with it."""
    faults = []
    lists = [child for child in node if child is not None and child.getRole() == pyatspi.ROLE_LIST]
    items = [item for holder in lists for item in holder
             if item is not None and item.getRole() == pyatspi.ROLE_LIST_ITEM]
    selected = [item.name for item in items if item.getState().contains(pyatspi.STATE_SELECTED)]
    text = text_of(node)
    labels = labelled_by(pyatspi, node)
    name = node.name
    # A list beside a field (a unit list) has no label of its own: it carries
    # its row's name.
    if not labels:
        if not name:
            faults.append("no name")
    elif name != labels[0]:
        faults.append("named %r, not by its label %r" % (name, labels[0]))
    if not items:
        faults.append("no entries as list items")
    if text is None:
        faults.append("no text")
    if len(selected) > 1:
        faults.append("%d selected entries" % len(selected))
    elif text:
        if selected != [text]:
            faults.append("text %r but selected %r" % (text, selected))
    elif selected and selected != [""]:
        faults.append("empty text but selected %r" % selected)
    entry = selected[0] if selected else (text or "")
    return {"name": name, "entry": entry, "entries": len(items), "faults": faults}


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def read_window(command):
    """In a process of its own, so the accessibility library meets the
    session's buses afresh: the window's lists as JSON lines, or nothing."""
    pyatspi = accessibility()
    # The accessibility bus and its registry run before the program starts,
    # so its bridge finds them at once.
    pyatspi.Registry.getDesktop(0).childCount
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        application = find_application(pyatspi, process.pid)
        if application is None:
            return 3
        # Let the window finish its first layout before reading.
        time.sleep(0.5)
        for node in walk(application):
            if node.getRole() == pyatspi.ROLE_COMBO_BOX and showing(pyatspi, node):
                print(json.dumps(read_list(pyatspi, node)))
        return 0
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait()


def read_in_session(command):
    """Starts a private display and buses for one window and reads it; None
    when the window did not appear on the accessibility bus."""
    work = tempfile.mkdtemp(prefix="morvale-lists-")
    session = Session(work)
    try:
        session.start()
        accessibility()  # skips here where pyatspi is missing
        reader = subprocess.run([sys.executable, os.path.abspath(__file__), "--read"] + command,
                                capture_output=True, text=True, timeout=90)
        if reader.returncode == SKIP:
            print(reader.stdout, end="")
            sys.exit(SKIP)
        if reader.returncode != 0:
            print("list_tree_test: reader ended with %d: %s" % (reader.returncode, reader.stdout + reader.stderr))
            return None
        return [json.loads(line) for line in reader.stdout.splitlines() if line.startswith("{")]
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--read":
        return read_window(sys.argv[2:])
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, look = sys.argv[1], sys.argv[2]
    table = "--table" in sys.argv[3:]
    windows = [([program], "main window")]
    windows += [([look, str(i)], PAGES[i]) for i in range(len(PAGES))]
    windows.append(([look, "7", "", "image"], "Watermark (image)"))
    lists = []
    for command, where in windows:
        # A bridge that misses the bus on a loaded machine gets another session.
        found = None
        for _ in range(3):
            found = read_in_session(command)
            if found is not None:
                break
        if found is None:
            if not lists:
                skip("the accessibility bus did not answer")
            print("list_tree_test: %s did not appear on the accessibility bus" % where)
            return 1
        if not found and where in ("main window", "General", "Watermark"):
            print("list_tree_test: no list found on %s" % where)
            return 1
        for entry in found:
            entry["where"] = where
        lists += found
    failed = False
    for entry in lists:
        if table:
            print("%s | %s | %r | %d" % (entry["where"], entry["name"], entry["entry"], entry["entries"]))
        for fault in entry["faults"]:
            failed = True
            print("list_tree_test: %s, %r: %s" % (entry["where"], entry["name"], fault))
    print("list_tree_test: %d lists read" % len(lists))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
