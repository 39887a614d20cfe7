#!/usr/bin/env bash
# Runs every benchmark of a build and prints the figures. Everything runs on a
# virtual X server of its own, in real windows, as the program runs for a user.
# A bench that fails is named at the end and the others still run; the exit
# status is then 1.
# Usage: bench/run.sh BUILD_DIR
#   ROUNDS=n             start-up rounds (15)
#   MT_SCROLL_SECONDS=n  seconds of scrolling per speed (8)
#   COLD_RUNS=n          fresh processes for the cold SetChimei (15)
#   SCROLL_ROUNDS=n      rounds of the scroll beside its floors (3)
#   SOUND_ROUNDS=n       rounds of the sounds beside their floors (8)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$tmp/display")
export XVFB_PID=$xvfb
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

failed=()
# step NAME COMMAND...: runs one bench in a subshell of its own, so that its
# failure (a crash, a failed command under set -e) ends that bench only.
step() {
    local name=$1 rc=0
    shift
    set +e
    (set -e; "$@")
    rc=$?
    set -e
    if [ $rc -ne 0 ]; then
        echo "!! $name failed (exit status $rc)" >&2
        failed+=("$name")
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cold() {
    local runs=${COLD_RUNS:-15} i first second third early
    for ((i = 0; i < runs; i++)); do "$build/bench/chimei_cold"; done >"$tmp/cold"
    first=$(cut -d' ' -f1 "$tmp/cold" | median)
    second=$(cut -d' ' -f2 "$tmp/cold" | median)
    third=$(cut -d' ' -f3 "$tmp/cold" | median)
    early=$(for ((i = 0; i < runs; i++)); do MT_COLD_AT=150 "$build/bench/chimei_cold"; done |
        cut -d' ' -f1 | median)
    echo "== SetChimei of 20 characters never drawn before, fresh process (median of $runs)"
    awk -v a="$first" -v b="$second" -v c="$third" -v e="$early" 'BEGIN {
        printf "first, 150 ms after start       %6.2f ms\n", e / 1000
        printf "first, 1 s after start          %6.2f ms\n", a / 1000
        printf "a second name                   %6.2f ms\n", b / 1000
        printf "a name prepared as a reset does %6.2f ms\n", c / 1000 }'
}

step startup "$here/startup/run.sh" "$build"
echo
step chimei_scroll "$build/bench/chimei_scroll"
echo
step chimei_cold cold
echo
step scroll_floors "$here/chimei/run.sh" "$build"
echo
step readers "$here/readers/run.sh" "$build"
echo
step sound "$here/sound/run.sh" "$build"
for exe in "$build"/bench/bench_*; do
    [ -x "$exe" ] || continue
    echo
    echo "== $(basename "$exe")"
    step "$(basename "$exe")" "$exe" --benchmark_min_time=0.2
done

if [ ${#failed[@]} -ne 0 ]; then
    echo
    echo "benches that failed: ${failed[*]}" >&2
    exit 1
fi
