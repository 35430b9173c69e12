#!/usr/bin/env bash
# Makes the README's screenshot from the real program: starts Brellix on the application folder's
# sample data under a virtual X server, drags the magnifier over the map, clicks a house for its
# details and saves the window as an optimised PNG.
#   docs/make-screenshot.sh APP_FOLDER OUT.png      (`make screenshot` runs it on build/bin)
# Needs Xvfb, xdotool, ImageMagick and mdbtools (all in deps/debian-packages.txt).
set -euo pipefail

app=$(cd "$1" && pwd)
out=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

export DISPLAY=":$display" XDG_DATA_HOME="$work/registry"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$app/brellix-regsvr" "$app/Pennatrix.ocx" >/dev/null
"$app/brellix-regsvr" "$app/Tallowmark.ocx" >/dev/null
"$app/brellix" &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brellix' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

# The map box lies 352 pixels from the window's left edge and 16 from its top.
mapX=$((X + 352))
mapY=$((Y + 16))

# The first house that the initial filters show: priced up to $500,000 and built in 1980 or later.
read -r houseX houseY < <(mdb-export -H "$app/housedata.mdb" Houses |
  awk -F, '$5 + 0 <= 500000 && $12 + 0 >= 1980 && $2 > 40 && $2 < 560 && $3 > 40 && $3 < 620 { print $2, $3; exit }')

# A point of the map that no glyph covers (a press on a glyph belongs to the glyph), clear of the
# magnifier at the map's corner: glyphs reach at most 50 pixels right of and below their house.
read -r fromX fromY < <(mdb-export -H "$app/housedata.mdb" Houses |
  awk -F, '{ x[NR] = $2; y[NR] = $3 }
    END { for (py = 200; py < 680; py += 7) for (px = 200; px < 600; px += 7) {
            free = 1
            for (i in x) if (px >= x[i] - 4 && px < x[i] + 50 && py >= y[i] - 4 && py < y[i] + 50) { free = 0; break }
            if (free) { print px, py; exit } } }')
toX=$((houseX - 170)) toY=$((houseY - 140))
xdotool mousemove $((mapX + fromX)) $((mapY + fromY)) mousedown 1
for step in $(seq 1 10); do
  xdotool mousemove $((mapX + fromX + (toX - fromX) * step / 10)) $((mapY + fromY + (toY - fromY) * step / 10))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
# Then the house itself: a click on its glyph shows its details.
xdotool mousemove $((mapX + houseX + 8)) $((mapY + houseY + 10)) click 1
sleep 0.5

import -window "$window" "$work/window.png"
convert "$work/window.png" -strip -colors 255 "PNG8:$out"
echo "wrote $out ($(stat -c %s "$out") bytes): magnifier dragged from $fromX,$fromY, details of the house at $houseX,$houseY"
