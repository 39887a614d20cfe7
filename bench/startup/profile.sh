#!/usr/bin/env bash
# Instruction profile of the start-up, the program beside floor (2w), each
# from exec to the first paint of both its windows: both run under callgrind
# on a virtual X server of their own, with a profile part dumped after every
# flush of painted pixels (and, for the program, before the work it does once
# both windows have painted). Instruction counts do not change with the load
# of a shared machine, so two builds or a build and its floor compare exactly.
# Usage: bench/startup/profile.sh BUILD_DIR [OUT_DIR]
#   PROGRAM=<another build's MT-12>  profile that program instead
#   MAIN_THREAD=1  count the GUI thread alone (the program reads the fonts on
#                  a thread of its own meanwhile, which the GUI thread waits
#                  for before it shows the windows)
# Prints the instructions of each to its windows' first paint; the profiles
# stay in OUT_DIR (sim.cg.N, two.cg.N) for callgrind_annotate.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:-$build/bench/startup/profile}" && cd "${2:-$build/bench/startup/profile}" && pwd)
dir="$build/bench/startup"
rm -f "$out"/sim.cg* "$out"/two.cg*

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$tmp/display")
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp/xdg" STARTUP_WATCH_TERM=1
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program from a folder of its own, as on a first run.
mkdir "$tmp/w"
cp "${PROGRAM:-$build/MT-12}" "$tmp/w/MT-12"
cp "$build/MT-12-sound.so" "$tmp/w/"
cg=(valgrind --tool=callgrind ${MAIN_THREAD:+--separate-threads=yes} --dump-after='*paintAndFlush*')
(cd "$tmp/w" && "$dir/startup_watch" 2 "${cg[@]}" --callgrind-out-file="$out/sim.cg" \
    --dump-before='Simulator::prepareAfterFirstPaint*' ./MT-12 >/dev/null 2>&1) || true
"$dir/startup_watch" 2 "${cg[@]}" --callgrind-out-file="$out/two.cg" \
    "$dir/floor_window" two >/dev/null 2>&1 || true

# The parts dumped after a flush, up to the work after both windows painted.
painted() {
    local total=0 f
    for f in $(ls "$out/$1".cg.*${MAIN_THREAD:+-01} 2>/dev/null | sort -t. -k3 -n); do
        grep -q 'Trigger: --dump-after' "$f" || break
        total=$((total + $(awk '/^summary:/ { print $2; exit }' "$f")))
    done
    echo "$total"
}
sim=$(painted sim)
two=$(painted two)
awk -v s="$sim" -v t="$two" -v m="${MAIN_THREAD:+, GUI thread alone}" 'BEGIN {
    printf "instructions to both windows first painted (callgrind%s)\n", m
    printf "MT-12        %8.1f M\n", s / 1e6
    printf "floor (2w)   %8.1f M\n", t / 1e6
    if (t > 0) printf "MT-12 / (2w) %8.2f\n", s / t }'
echo "profiles: $out"
