#!/usr/bin/python3
"""Reads Brellix as a screen reader does, over AT-SPI: the tree of accessible objects, or the focused
one after each key pressed with xdotool. Run inside atspi-check.sh, which starts the session."""
import subprocess
import sys
import time

import pyatspi


def find_application(name, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name.lower() == name.lower():
                return child
        time.sleep(0.2)
    sys.exit("no application %r on the accessibility bus" % name)


def describe(accessible):
    text = "%s %r" % (accessible.getRoleName(), accessible.name)
    if accessible.description:
        text += " (%s)" % accessible.description
    try:
        value = accessible.queryValue()
        text += " value %g of %g..%g" % (value.currentValue, value.minimumValue, value.maximumValue)
    except NotImplementedError:
        pass
    return text


def focused(accessible):
    if accessible.getState().contains(pyatspi.STATE_FOCUSED):
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = focused(child) if child is not None else None
        if found is not None:
            return found
    return None


def dump(accessible, depth, limit):
    print("  " * depth + describe(accessible))
    if depth < limit:
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                dump(child, depth + 1, limit)


def main(argv):
    application = find_application("brellix")
    if argv[1:2] == ["tree"]:
        dump(application, 0, int(argv[2]) if len(argv) > 2 else 6)
        return
    # keys: the focused control at the start and after each key
    now = focused(application)
    print("%-12s %s" % ("start", describe(now) if now else "nothing focused"))
    for key in argv[2:]:
        subprocess.run(["xdotool", "key", key], check=True)
        time.sleep(0.3)  # the key's events reach the bus asynchronously
        now = focused(application)
        print("%-12s %s" % (key, describe(now) if now else "nothing focused"))


if __name__ == "__main__":
    main(sys.argv)
