#!/usr/bin/env bash
# Start-up of the shipped program beside its floors, in interleaved rounds on
# the X server named by DISPLAY (bench/run.sh starts one). Each round runs
# the simulator, floor (b) (a bare Qt window with one line of Japanese text in
# a CJK face) and floor (a) (a bare Qt window), in an order that rotates from
# round to round; each figure is taken from outside, from exec to the first
# pixels of every window, with the peak resident memory and the CPU time of
# all its threads at that moment.
# Floor (2w), the two-window floor, is floor (b) with a second window of the
# console's size showing a line in the console's other CJK face: what any
# program pays to show both windows. Floor (b) + sound is floor (b) with the sound stack's libraries linked in,
# as the simulator links them. BEFORE=<another build's MT-12> adds that
# program to every round, for a cut measured before and after in one run.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
dir="$build/bench/startup"
rounds=${ROUNDS:-15}
export QT_QPA_PLATFORM=xcb

# The program from a folder of its own, so that no settings file of earlier
# runs is read: it starts as on a first run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/MT-12" "$build/MT-12-sound.so" "$work/"
programs="sim b w2 bs a"
if [ -n "${BEFORE:-}" ]; then
    mkdir "$work/before"
    cp "$BEFORE" "$work/before/MT-12"
    programs="$programs old"
fi

run() {
    case $1 in
    sim) (cd "$work" && "$dir/startup_watch" 2 ./MT-12) ;;
    old) (cd "$work/before" && "$dir/startup_watch" 2 ./MT-12) ;;
    b) "$dir/startup_watch" 1 "$dir/floor_window" text ;;
    w2) "$dir/startup_watch" 2 "$dir/floor_window" two ;;
    bs) "$dir/startup_watch" 1 "$dir/floor_window_sound" text ;;
    a) "$dir/startup_watch" 1 "$dir/floor_window" ;;
    esac
}

# One warm-up of each, so that every round finds the files in the page cache.
read -ra order <<<"$programs"
for p in "${order[@]}"; do run "$p" >/dev/null; done
n=${#order[@]}
for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < n; i++)); do
        p=${order[(i + r) % n]}
        read -r ms kb cpu < <(run "$p")
        echo "$r $p $ms $kb $cpu"
    done
done >"$work/rounds"
[ -n "${KEEP_ROUNDS:-}" ] && cp "$work/rounds" "$KEEP_ROUNDS"

awk -v rounds="$rounds" '
function median(arr, n,   i, j, t, s) {
    for (i = 1; i <= n; i++) s[i] = arr[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
}
{ ms[$2, $1] = $3; kb[$2, $1] = $4; cpu[$2, $1] = $5 }
END {
    for (r = 0; r < rounds; r++) {
        i = r + 1
        tsim[i] = ms["sim", r]; tb[i] = ms["b", r]; ta[i] = ms["a", r]
        msim[i] = kb["sim", r]; mb[i] = kb["b", r]; ma[i] = kb["a", r]
        tbs[i] = ms["bs", r]; mbs[i] = kb["bs", r]; told[i] = ms["old", r]; mold[i] = kb["old", r]
        rold[i] = ms["old", r] / ms["b", r]
        rb[i] = ms["sim", r] / ms["b", r]; ra[i] = ms["sim", r] / ms["a", r]
        qb[i] = kb["sim", r] / kb["b", r]
        tw[i] = ms["w2", r]; mw[i] = kb["w2", r]; rw[i] = ms["sim", r] / ms["w2", r]
        wb[i] = ms["w2", r] / ms["b", r]
        csim[i] = cpu["sim", r]; cb[i] = cpu["b", r]; cw[i] = cpu["w2", r]; cbs[i] = cpu["bs", r]
        ca[i] = cpu["a", r]; cold[i] = cpu["old", r]
        rcw[i] = cpu["sim", r] / cpu["w2", r]; rold2[i] = ms["old", r] / ms["w2", r]
        rcold[i] = cpu["old", r] / cpu["w2", r]
    }
    printf "== start-up: exec to first pixels of every window, %d interleaved rounds (median)\n", rounds
    printf "%-34s %9s %11s %8s\n", "", "ms", "peak MiB", "CPU ms"
    printf "%-34s %9.1f %11.1f %8.1f\n", "MT-12 (board and console)", median(tsim, rounds), median(msim, rounds) / 1024, median(csim, rounds)
    printf "%-34s %9.1f %11.1f %8.1f\n", "floor (b): window with CJK text", median(tb, rounds), median(mb, rounds) / 1024, median(cb, rounds)
    printf "%-34s %9.1f %11.1f %8.1f\n", "floor (2w): two windows with CJK", median(tw, rounds), median(mw, rounds) / 1024, median(cw, rounds)
    printf "%-34s %9.1f %11.1f %8.1f\n", "floor (b) + sound libraries", median(tbs, rounds), median(mbs, rounds) / 1024, median(cbs, rounds)
    printf "%-34s %9.1f %11.1f %8.1f\n", "floor (a): bare window", median(ta, rounds), median(ma, rounds) / 1024, median(ca, rounds)
    if (told[1] != "") printf "%-34s %9.1f %11.1f %8.1f\n", "BEFORE (the other MT-12)", median(told, rounds), median(mold, rounds) / 1024, median(cold, rounds)
    lo = 1e9; hi = 0
    for (i = 1; i <= rounds; i++) { if (rb[i] < lo) lo = rb[i]; if (rb[i] > hi) hi = rb[i] }
    printf "start-up / floor (b)   %.2f (rounds %.2f to %.2f)\n", median(rb, rounds), lo, hi
    printf "start-up / floor (2w)  %.2f\n", median(rw, rounds)
    printf "floor (2w) / (b)       %.2f\n", median(wb, rounds)
    printf "start-up / floor (a)   %.2f\n", median(ra, rounds)
    printf "peak memory / (b)      %.2f\n", median(qb, rounds)
    printf "CPU / floor (2w)       %.2f\n", median(rcw, rounds)
    if (told[1] != "") {
        printf "BEFORE / floor (b)     %.2f\n", median(rold, rounds)
        printf "BEFORE / floor (2w)    %.2f\n", median(rold2, rounds)
        printf "BEFORE CPU / (2w)      %.2f\n", median(rcold, rounds)
    }
}' "$work/rounds"
