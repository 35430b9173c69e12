#!/bin/sh
# Starts the real program on every kind of bad input and prints what the user sees, as the rows of a
# Markdown table. Usage: fuzz/badinputs.sh [BUILD]   (BUILD defaults to build; it must be built)
set -eu
build=$(cd "${1:-build}" && pwd)
shared=$(cd "$(dirname "$0")/../../shared/data" 2>/dev/null && pwd || true)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/registry"
for component in Pennatrix.ocx Tallowmark.ocx; do
    "$build/bin/brellix-regsvr" "$build/bin/$component" >/dev/null
done
"$build/fuzz/brellix-badinputs" "$work/cases" >/dev/null
for program in nwind.mdb DateTestDatabase.mdb; do
    if [ -n "$shared" ] && [ -f "$shared/$program" ]; then
        mkdir -p "$work/cases/database-is-$program"
        cp "$work/cases/.sound/zudurezmap640.jpg" "$work/cases/database-is-$program/"
        cp "$shared/$program" "$work/cases/database-is-$program/housedata.mdb"
    fi
done
for name in "folder; Provider=Other;Data Source=x" "O'Brien's houses" "it's; odd" "sound-files-started-with-ulimit-n-8"; do
    cp -r "$work/cases/sound-files" "$work/cases/$name"
done

# The program and its data files in a folder whose path is longer than the system's path limit
# (4096): reached one level at a time, as no call takes a path that long.
deep="$work/cases/program-folder-past-the-path-limit"
mkdir "$deep"
level=$(printf '%0250d' 0)
# Enters a case's folder; the deep one level by level (cd -P: each step by its own name).
enter() {
    cd "$1" || return
    if [ "$1" = "$deep" ]; then
        for step in $(seq 17); do
            [ -d "$level" ] || mkdir "$level"
            cd -P "$level" || return
        done
    fi
}
(enter "$deep" && cp "$work/cases/sound-files/housedata.mdb" "$work/cases/sound-files/zudurezmap640.jpg" \
    "$build/bin/brellix" .)

echo "| bad input | exit status | what the user sees (standard error; no message box on the offscreen platform) |"
echo "|---|---|---|"
for folder in "$work/cases"/*; do
    case=$(basename "$folder")
    [ "$folder" = "$deep" ] || cp "$build/bin/brellix" "$folder/"
    status=0
    files=$(ulimit -n)
    case "$case" in *-ulimit-n-8) files=8 ;; esac
    # The limit is set after the redirections: the shell needs spare descriptors for those.
    output=$(enter "$folder" && sh -c 'ulimit -n "$1" && exec timeout 10 ./brellix' sh "$files" 2>&1 >/dev/null) ||
        status=$?
    shown=$(printf '%s' "$output" | grep -v '^QStandardPaths' | tr '\n' ' ' | sed 's/  */ /g; s/|/\\|/g; s/ *$//')
    if [ "$status" = 124 ]; then
        status="runs"
        shown="the window opens${shown:+; }$shown"
    fi
    echo "| $case | $status | $shown |"
done
