#!/bin/bash
# Launch to the first window on an X display, against the minimal widgets program, in turn.
# Run on a display with a window manager (Xvfb and openbox), from the build folder:
#   DISPLAY=:NN bench/scripts/launch_time.sh APP MINIMAL_WINDOW [RUNS]
# APP starts with /NoMT and an empty program file; each run has a fresh home folder, a copy of
# $HOME_TEMPLATE when that is set (a home whose settings file a closed program left). Prints every
# run and the medians in milliseconds.
set -u
app=$(readlink -f "$1"); minimal=$(readlink -f "$2"); runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/prog.mvt"
now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Milliseconds from the start of the command to its first visible window.
launch() {
    rm -rf "$work/home" "$work/run"; mkdir -p "$work/home" "$work/run"; chmod 700 "$work/run"
    [ -n "${HOME_TEMPLATE:-}" ] && cp -r "$HOME_TEMPLATE/." "$work/home/"
    local t0 t1 pid
    t0=$(now)
    HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
    t1=$(now)
    kill "$pid"; wait "$pid" 2>/dev/null
    echo $(( (t1 - t0) / 1000000 ))
}
ours=(); theirs=()
for r in $(seq "$runs"); do
    ours+=($(cd "$work" && launch "$app" /NoMT "$work/prog.mvt"))
    theirs+=($(cd "$work" && launch "$minimal"))
done
echo "program (ms):        ${ours[*]}"
echo "minimal window (ms): ${theirs[*]}"
m1=$(printf '%s\n' "${ours[@]}" | median); m2=$(printf '%s\n' "${theirs[@]}" | median)
echo "median: program $m1 ms, minimal $m2 ms, ratio $(awk -v a="$m1" -v b="$m2" 'BEGIN {printf "%.2f", a / b}')"
