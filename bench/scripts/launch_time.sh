#!/bin/bash
# Launch to the main window's first whole paint on an X display, against the minimal widgets
# program, in turn.
# Run on a display with a window manager (Xvfb and openbox), from the top of the source folder:
#   DISPLAY=:NN bench/scripts/launch_time.sh build/release/app/morva32 build/release/bench/minimal_window [RUNS]
# The program starts with /NoMT and an empty program file; each run has a fresh home folder, a
# copy of $HOME_TEMPLATE (a home whose settings file a closed program left). Without it the script
# makes one first: the program started once, its first-start hint answered "I get it. Don't show
# this again", and closed. Prints every run and the medians in milliseconds.
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/editor_window.sh"
app=$(readlink -f "$1"); minimal=$(readlink -f "$2"); runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/prog.mvt"
cd "$work"
if [ -z "${HOME_TEMPLATE:-}" ]; then
    HOME_TEMPLATE=$work/template
    mkdir -p "$HOME_TEMPLATE" "$work/run"; chmod 700 "$work/run"
    HOME="$HOME_TEMPLATE" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$app" /NoMT "$work/prog.mvt" >/dev/null 2>&1 &
    first=$!
    hint=""
    for _ in $(seq 200); do
        hint=$(xdotool search --onlyvisible --name '^A hint or two' 2>/dev/null | head -1)
        [ -n "$hint" ] && break
        sleep 0.2
    done
    [ -n "$hint" ] || { echo "no first-start hint"; kill "$first"; exit 1; }
    xdotool windowactivate --sync "$hint" key Tab space 2>/dev/null
    win=$(editor_window "$first")
    [ -n "$win" ] || { echo "no editor window"; kill "$first"; exit 1; }
    xdotool windowactivate --sync "$win" key alt+f x 2>/dev/null
    wait "$first"
fi
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Milliseconds from the start of the command to the end of the first paint that covers the whole
# of its main window (the one whose title begins with the first argument; X damage, added up),
# watched from one X client that is ready before the start (key_to_window.py beside this script),
# so that starting a tool for every look at the windows, and the looks themselves, do not count.
launch() {
    local title=$1; shift
    rm -rf "$work/home" "$work/run"; mkdir -p "$work/home" "$work/run"; chmod 700 "$work/run"
    cp -r "$HOME_TEMPLATE/." "$work/home/"
    HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb python3 "$here/key_to_window.py" --launch 30 "$title" "$@"
}
ours=(); theirs=()
for r in $(seq "$runs"); do
    ours+=($(launch "Program Editor" "$app" /NoMT "$work/prog.mvt"))
    theirs+=($(launch "Minimal" "$minimal"))
done
echo "program (ms):        ${ours[*]}"
echo "minimal window (ms): ${theirs[*]}"
m1=$(printf '%s\n' "${ours[@]}" | median); m2=$(printf '%s\n' "${theirs[@]}" | median)
echo "median: program $m1 ms, minimal $m2 ms, ratio $(awk -v a="$m1" -v b="$m2" 'BEGIN {printf "%.2f", a / b}')"
