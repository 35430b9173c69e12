#!/bin/sh
# Runs measure.py on a display and an accessibility bus of its own: compare.sh PENNATRIX_PROBE
set -eu
here=$(dirname "$0")
exec xvfb-run -a -s '-screen 0 1280x1024x24' dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    sleep 1
    /usr/bin/python3 "$0/measure.py" "$1"
    status=$?
    kill $launcher
    exit $status' "$here" "$1"
