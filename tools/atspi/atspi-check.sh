#!/bin/bash
# Starts Brellix from an application folder under Xvfb with its own session and accessibility bus, and
# reads it over AT-SPI as a screen reader would.
#   tools/atspi/atspi-check.sh build/bin tree [depth]
#   tools/atspi/atspi-check.sh build/bin keys Tab Tab shift+Tab Right ...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
appdir="$(cd "$1" && pwd)"
shift
# A registry of its own, holding the components of that folder: the user's may name other builds.
export XDG_DATA_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
for component in Pennatrix Tallowmark; do
    "$appdir/brellix-regsvr" "$appdir/$component.ocx" >/dev/null
done
xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$0/brellix" &
    brellix=$!
    trap "kill $brellix 2>/dev/null" EXIT
    # Without a window manager the window has to be given the keyboard.
    for try in $(seq 50); do
        window=$(xdotool search --onlyvisible --name Brellix 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.2
    done
    xdotool windowfocus "$window"
    "$1/atspi-walk.py" "${@:2}"
' "$appdir" "$here" "$@"
