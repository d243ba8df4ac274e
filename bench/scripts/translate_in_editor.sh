#!/bin/bash
# Translate (Shift+F12) in the editor on an X display, timed from the key to the moment the result
# box ("Wow, It worked!") has painted all of itself, against GNU as on an assembler file of the
# same number of lines, in turn. The key goes out and the box's paint is watched for from one X
# client that is ready before the key (key_to_window.py beside this script), so that starting
# xdotool for the key and for every look at the windows does not count. GNU as is timed by
# run_time (built beside bench_assembler) from just before it starts to its end, with the
# processor time it used; /bin/true timed the same way in the same runs shows what starting any
# program costs on the machine at the time.
# Run on a display with a window manager (Xvfb and openbox), from the top of the source folder:
#   DISPLAY=:NN bench/scripts/translate_in_editor.sh build/release/app/morva32 build/release/bench/bench_assembler [LINES] [RUNS]
# The program, then bench_assembler, which writes the program to translate. Prints every run and the
# medians in milliseconds, and the resident memory of the program idle before the first Translate
# and after the fifth. The processor time that the program used for each Translate (from the key
# to the closed box and the result files written) is less at the mercy of a busy machine.
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/editor_window.sh"
app=$(readlink -f "$1"); writer=$(readlink -f "$2"); lines=${3:-10000}; runs=${4:-7}
run_time=$(dirname "$writer")/run_time
[ -x "$run_time" ] || { echo "no $run_time: build the run_time target"; exit 1; }
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$writer" --write-program="$lines,$work/prog.mvt" || exit 1

# The assembler's file: as many lines, shaped alike (89% code: definitions, labels, jumps, a
# table, floats, data, comments).
python3 - "$lines" > "$work/prog.s" <<'PY'
import sys
n = int(sys.argv[1]); out = ["    .text"]; b = 0
while len(out) < n:
    out += [f"# block {b}: read the inputs and walk the table", f"K{b} = 5", f"start{b}:", "    push %rax",
            "    mov $5, %eax        # a constant", f"    mov $K{b}, %ebx", "    add %ebx, %eax",
            f"    jmp *table{b}(,%rax,8)", f"table{b}: .quad start{b}, next{b}, start{b}",
            f"next{b}: cmp $3, %eax", f"    je start{b}", f"    call sub{b}",
            f"    movss flt{b}(%rip), %xmm0   # a float", "    addss %xmm0, %xmm1", "    cvtss2si %xmm1, %ecx",
            "    test %ecx, %ecx", f"    jnz next{b}", f"    lea txt{b}(%rip), %rsi", f"    jmp start{b}",
            "", f"# the block's data", f"sub{b}: .byte 7", f"    .quad start{b}", "    ret",
            f"flt{b}: .float 1.5", f"txt{b}: .ascii \"Hi\"", "    .data", f"dat{b}: .long 1, 2, 3", "    .text"]
    b += 1
print("\n".join(out[:n]))
PY

mkdir -p "$work/home" "$work/run"; chmod 700 "$work/run"
cd "$work"
HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$app" /NoMT "$work/prog.mvt" >/dev/null 2>&1 &
pid=$!
# The editor window of the program (the document shown maximised).
win=$(editor_window "$pid")
[ -n "$win" ] || { echo "no editor window"; exit 1; }
sleep 1

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
cpu() { awk '{print $1}' "/proc/$pid/schedstat"; } # nanoseconds on a processor, all threads
idle=$(rss); fifth=""
ours=(); theirs=(); theirs_used=(); floor=(); used=()
for r in $(seq "$runs"); do
    xdotool windowactivate --sync "$win" 2>/dev/null
    c0=$(cpu)
    ms=$(python3 "$here/key_to_window.py" "Wow, It worked!" 60) || { echo "no result box"; exit 1; }
    ours+=("$ms")
    xdotool key Return
    while xdotool search --onlyvisible --name "^Wow, It worked!$" >/dev/null 2>&1; do sleep 0.05; done
    sleep 0.5
    used+=($(( ($(cpu) - c0) / 1000000 )))
    [ "$r" = 5 ] && fifth=$(rss)
    read -r wall cpu < <("$run_time" as -o "$work/prog.o" "$work/prog.s") && [ -n "${cpu:-}" ] || exit 1
    theirs+=("$wall"); theirs_used+=("$cpu")
    read -r wall cpu < <("$run_time" /bin/true) && [ -n "${cpu:-}" ] || exit 1
    floor+=("$wall")
done
echo "Translate in the editor (ms): ${ours[*]}"
echo "GNU as (ms):                  ${theirs[*]}"
echo "/bin/true (ms):               ${floor[*]}"
echo "processor time of the program for each Translate, its box and its files (ms): ${used[*]}"
echo "processor time of GNU as (ms): ${theirs_used[*]}"
m1=$(printf '%s\n' "${ours[@]}" | median); m2=$(printf '%s\n' "${theirs[@]}" | median)
echo "median: Translate $m1 ms, as $m2 ms, ratio $(awk -v a="$m1" -v b="$m2" 'BEGIN {printf "%.2f", a / b}'), /bin/true $(printf '%s\n' "${floor[@]}" | median) ms, processor time $(printf '%s\n' "${used[@]}" | median) ms against $(printf '%s\n' "${theirs_used[@]}" | median) ms"
echo "resident memory: idle $idle kB, after 5 Translates ${fifth:-?} kB, ratio $(awk -v a="${fifth:-0}" -v b="$idle" 'BEGIN {printf "%.2f", a / b}')"
