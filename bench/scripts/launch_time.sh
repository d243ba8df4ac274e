#!/bin/bash
# Launch to the main window's first paint on an X display, against the minimal widgets program, in
# turn.
# Run on a display with a window manager (Xvfb and openbox), from the build folder:
#   DISPLAY=:NN bench/scripts/launch_time.sh APP MINIMAL_WINDOW [RUNS]
# APP starts with /NoMT and an empty program file; each run has a fresh home folder, a copy of
# $HOME_TEMPLATE when that is set (a home whose settings file a closed program left). Prints every
# run and the medians in milliseconds.
set -u
here=$(dirname "$(readlink -f "$0")")
app=$(readlink -f "$1"); minimal=$(readlink -f "$2"); runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/prog.mvt"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Milliseconds from the start of the command to the first paint (X damage) of its main window,
# the one whose title begins with the first argument, watched from one X client that is ready
# before the start (key_to_window.py beside this script), so that starting a tool for every look
# at the windows, and the looks themselves, do not count.
launch() {
    local title=$1; shift
    rm -rf "$work/home" "$work/run"; mkdir -p "$work/home" "$work/run"; chmod 700 "$work/run"
    [ -n "${HOME_TEMPLATE:-}" ] && cp -r "$HOME_TEMPLATE/." "$work/home/"
    HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb python3 "$here/key_to_window.py" --paint 30 "$title" "$@"
}
ours=(); theirs=()
for r in $(seq "$runs"); do
    ours+=($(cd "$work" && launch "Program Editor" "$app" /NoMT "$work/prog.mvt"))
    theirs+=($(cd "$work" && launch "Minimal" "$minimal"))
done
echo "program (ms):        ${ours[*]}"
echo "minimal window (ms): ${theirs[*]}"
m1=$(printf '%s\n' "${ours[@]}" | median); m2=$(printf '%s\n' "${theirs[@]}" | median)
echo "median: program $m1 ms, minimal $m2 ms, ratio $(awk -v a="$m1" -v b="$m2" 'BEGIN {printf "%.2f", a / b}')"
