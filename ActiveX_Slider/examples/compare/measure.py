#!/usr/bin/python3
"""Measures Pennatrix::RangeSlider and superqt's QRangeSlider in one harness, side by side.

Each probe shows one slider (0..99, values 20..70) in a form row labelled "Price" between two line
edits, prints its API facts and every change of its values. The harness drives it as a user would,
with real X input (xdotool), and reads what a screen reader sees through AT-SPI. Run it through
compare.sh, which provides the X server and the accessibility bus.
"""
import os
import select
import subprocess
import sys
import time

import pyatspi

SETTLE = 0.6  # seconds for the probe to handle the input: a measurement, not a test


class Probe:
    def __init__(self, command):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_STYLE_OVERRIDE="Fusion",
                   QT_API="pyqt6")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        env=env)
        self.facts = {}
        self.points = {}
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError(f"{command[0]} ended before it was ready")
            words = line.split()
            if words[0] == "fact":
                self.facts[words[1]] = " ".join(words[2:])
            elif words[0] == "ready":
                break
            elif words[0] in ("before", "lower", "upper"):
                self.points[words[0]] = (int(words[1]), int(words[2]))
            elif words[0] == "geometry":
                self.points["geometry"] = tuple(int(w) for w in words[1:])
        time.sleep(SETTLE)

    def changes(self):
        """The values lines printed since the last call."""
        time.sleep(SETTLE)
        lines = []
        while select.select([self.process.stdout], [], [], 0)[0]:
            line = self.process.stdout.readline()
            if not line:
                break
            if line.startswith("values"):
                lines.append(tuple(int(w) for w in line.split()[1:]))
        return lines

    def close(self):
        self.process.terminate()
        self.process.wait()


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def last(changes):
    return f"{changes[-1][0]}..{changes[-1][1]}" if changes else "no change"


def sliders_seen(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        found = []

        def walk(node, depth=0):
            if node is None or depth > 30:
                return
            if node.getRole() == pyatspi.ROLE_SLIDER:
                try:
                    value = node.queryValue().currentValue
                except NotImplementedError:
                    value = None
                found.append(f'"{node.name}" = {value:g}' if value is not None else f'"{node.name}"')
            for child in node:
                walk(child, depth + 1)

        walk(app)
        return found
    return []


def measure(command):
    results = {}
    probe = Probe(command)
    results.update(probe.facts)
    results["screen reader"] = "; ".join(sliders_seen(probe.process.pid)) or "no slider"
    probe.close()

    # Keys: from the line edit before it, Tab, Right; then Tab, Left (the second handle, if Tab reaches it).
    probe = Probe(command)
    xdo("mousemove", *probe.points["before"], "click", 1)
    probe.changes()
    xdo("key", "Tab", "Right")
    first = probe.changes()
    xdo("key", "Tab", "Left")
    second = probe.changes()
    results["Tab, Right"] = last(first)
    results["then Tab, Left"] = last(second) if second else "no change"
    probe.close()

    # The wheel over the upper handle, one notch up.
    probe = Probe(command)
    xdo("mousemove", *probe.points["upper"])
    probe.changes()
    xdo("click", 4)
    results["wheel up over upper handle"] = last(probe.changes())
    probe.close()

    # A drag of the lower handle grabbed 3 pixels right of its centre: 0 then 1 pixel, then 200 below.
    probe = Probe(command)
    x, y = probe.points["lower"]
    xdo("mousemove", x + 3, y, "mousedown", 1)
    pressed = probe.changes()
    xdo("mousemove", x + 4, y)
    one = probe.changes()
    xdo("mousemove", x + 40, y)
    forty = probe.changes()
    xdo("mousemove", x + 40, y + 200)
    below = probe.changes()
    xdo("mouseup", 1)
    probe.changes()
    results["press on lower handle"] = last(pressed)
    results["then 1 px right"] = last(one) if one else "no further change"
    results["then 36 px more"] = last(forty) if forty else "no further change"
    results["then 200 px below"] = last(below) if below else "no further change"
    probe.close()

    # A click in the groove near its right end.
    probe = Probe(command)
    gx, gy, gw, gh = probe.points["geometry"]
    xdo("mousemove", gx + gw - 3, gy + gh // 2, "click", 1)
    results["click near the right end"] = last(probe.changes())
    probe.close()

    # A drag of the span between the handles, 30 pixels right.
    probe = Probe(command)
    (lx, ly), (ux, _) = probe.points["lower"], probe.points["upper"]
    mx = (lx + ux) // 2
    xdo("mousemove", mx, ly, "mousedown", 1)
    xdo("mousemove", mx + 10, ly)
    xdo("mousemove", mx + 30, ly)
    span = probe.changes()
    xdo("mouseup", 1)
    probe.changes()
    results["span dragged 30 px right"] = last(span)
    probe.close()
    return results


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    columns = {
        "Pennatrix::RangeSlider": [sys.argv[1]],
        "superqt QRangeSlider": ["/usr/bin/python3", os.path.join(here, "superqt_probe.py")],
    }
    measured = {name: measure(command) for name, command in columns.items()}
    keys = list(next(iter(measured.values())).keys())
    print("| measured | " + " | ".join(columns) + " |")
    print("|---|" + "---|" * len(columns))
    for key in keys:
        print(f"| {key} | " + " | ".join(measured[name].get(key, "") for name in columns) + " |")


main()
