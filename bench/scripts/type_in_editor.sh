#!/bin/bash
# Typing in the editor on an X display against typing in the minimal widgets program (a plain text
# edit), both holding the same real-shaped program: for every key, the milliseconds from the key
# (through XTest) to the first paint of the window that follows it (type_latency.py beside this
# script, one X client ready before the keys).
# Run on a display with a window manager (Xvfb and openbox), from the top of the source folder:
#   DISPLAY=:NN bench/scripts/type_in_editor.sh build/release/app/morva32 build/release/bench/minimal_window \
#       build/release/bench/bench_assembler [LINES] [KEYS] [ROUNDS]
# The keys are typed at the top of the program, in rounds that alternate between the two
# programs. Prints each round's median and the medians over all keys.
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/editor_window.sh"
app=$(readlink -f "$1"); minimal=$(readlink -f "$2"); writer=$(readlink -f "$3")
lines=${4:-10000}; keys=${5:-100}; rounds=${6:-3}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
"$writer" --write-program="$lines,$work/prog.mvt" || exit 1
mkdir -p "$work/home" "$work/run"; chmod 700 "$work/run"
cd "$work"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$app" /NoMT "$work/prog.mvt" >/dev/null 2>&1 &
ours_pid=$!; pids+=("$ours_pid")
ours_win=$(editor_window "$ours_pid")
[ -n "$ours_win" ] || { echo "no editor window"; exit 1; }

HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$minimal" "$work/prog.mvt" >/dev/null 2>&1 &
theirs_pid=$!; pids+=("$theirs_pid")
theirs_win=""
for _ in $(seq 100); do
    theirs_win=$(xdotool search --onlyvisible --pid "$theirs_pid" --name '^Minimal$' 2>/dev/null | head -1)
    [ -n "$theirs_win" ] && break
    sleep 0.1
done
[ -n "$theirs_win" ] || { echo "no minimal window"; exit 1; }
sleep 1

ours=(); theirs=()
for r in $(seq "$rounds"); do
    xdotool windowactivate --sync "$ours_win" 2>/dev/null; sleep 0.3
    round=($(python3 "$here/type_latency.py" "$ours_win" "$keys")) || { echo "typing failed"; exit 1; }
    ours+=("${round[@]}"); echo "round $r editor: $(printf '%s\n' "${round[@]}" | median) ms"
    xdotool windowactivate --sync "$theirs_win" 2>/dev/null; sleep 0.3
    round=($(python3 "$here/type_latency.py" "$theirs_win" "$keys")) || { echo "typing failed"; exit 1; }
    theirs+=("${round[@]}"); echo "round $r plain text edit: $(printf '%s\n' "${round[@]}" | median) ms"
done
m1=$(printf '%s\n' "${ours[@]}" | median); m2=$(printf '%s\n' "${theirs[@]}" | median)
echo "median over ${#ours[@]} keys: editor $m1 ms, plain text edit $m2 ms, ratio $(awk -v a="$m1" -v b="$m2" 'BEGIN {printf "%.2f", a / b}')"
