#!/usr/bin/env bash
# The strip's scrolling beside its floors, in interleaved rounds on the X
# server named by DISPLAY (bench/run.sh starts one, XVFB_PID names it): the
# board of the whole program (chimei_scroll), floor (c) (a bare widget moving
# a pre-rendered strip by QWidget::scroll on a precise timer at the frame
# rate) and floor (c-due) (the same, woken only when the next pixel is due),
# in an order that rotates from round to round. The figure is the CPU of the
# process and of the X server together, per wall second, at Speed 5, 200 and
# 2000; the ratios are the medians of the per-round ratios. Smoothness beside
# it: the standard deviation of the intervals between moved frames and the
# largest of them (ms, medians over the rounds).
#   SCROLL_ROUNDS=n   rounds (3)
#   BEFORE=path       another build's chimei_scroll, run in the same rounds
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${SCROLL_ROUNDS:-3}
export MT_SCROLL_SECONDS=${MT_SCROLL_SECONDS:-8}
before=${BEFORE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each program prints: speed, CPU (process + X), spread, largest gap.
run() {
    case $1 in
    sim) (cd "$work" && "$build/bench/chimei_scroll") | awk '$1 ~ /^[0-9]+$/ { print $1, $2 + $3, $8, $9 }' ;;
    before) (cd "$work" && "$before") | awk '$1 ~ /^[0-9]+$/ { print $1, $2 + $3, $8, $9 }' ;;
    c) "$build/bench/floor_scroll" | awk '{ print $1, $2 + $3, $5, $6 }' ;;
    due) "$build/bench/floor_scroll" due | awk '{ print $1, $2 + $3, $5, $6 }' ;;
    esac
}

order=(sim c due)
[ -n "$before" ] && order+=(before)
n=${#order[@]}
for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < n; i++)); do
        p=${order[(i + r) % n]}
        run "$p" | while read -r speed cpu spread gap; do echo "$r $p $speed $cpu $spread $gap"; done
    done
done >"$work/rounds"

awk -v rounds="$rounds" -v withBefore="${before:+1}" '
function median(arr, n,   i, j, t, s) {
    for (i = 1; i <= n; i++) s[i] = arr[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
}
{ cpu[$2, $3, $1] = $4; spread[$2, $3, $1] = $5; gap[$2, $3, $1] = $6 }
END {
    printf "== scrolling CPU (process + X server, %% of a core) beside its floors, %d interleaved rounds (median)\n", rounds
    printf "%6s %8s %8s %8s %10s %10s %12s", "speed", "MT-12", "(c)", "(c-due)", "MT-12/(c)", "MT-12/due", "(c-due)/(c)"
    if (withBefore) printf " %8s %11s", "before", "before/due"
    printf "\n"
    split("5 200 2000", speeds, " ")
    for (k = 1; k <= 3; k++) {
        s = speeds[k]
        for (r = 0; r < rounds; r++) {
            i = r + 1
            a[i] = cpu["sim", s, r]; c[i] = cpu["c", s, r]; d[i] = cpu["due", s, r]; b[i] = cpu["before", s, r]
            rc[i] = c[i] > 0 ? a[i] / c[i] : 0; rd[i] = d[i] > 0 ? a[i] / d[i] : 0
            dc[i] = c[i] > 0 ? d[i] / c[i] : 0; bd[i] = d[i] > 0 ? b[i] / d[i] : 0
        }
        printf "%6d %8.2f %8.2f %8.2f %10.2f %10.2f %12.2f", s, median(a, rounds), median(c, rounds),
            median(d, rounds), median(rc, rounds), median(rd, rounds), median(dc, rounds)
        if (withBefore) printf " %8.2f %11.2f", median(b, rounds), median(bd, rounds)
        printf "\n"
    }
    printf "== frame intervals while moving: standard deviation / largest (ms, median of the rounds)\n"
    printf "%6s %14s %14s %14s", "speed", "MT-12", "(c)", "(c-due)"
    if (withBefore) printf " %14s", "before"
    printf "\n"
    n = split("sim c due" (withBefore ? " before" : ""), progs, " ")
    for (k = 1; k <= 3; k++) {
        s = speeds[k]
        printf "%6d", s
        for (q = 1; q <= n; q++) {
            for (r = 0; r < rounds; r++) { sp[r + 1] = spread[progs[q], s, r]; gp[r + 1] = gap[progs[q], s, r] }
            printf " %6.2f / %5.1f", median(sp, rounds), median(gp, rounds)
        }
        printf "\n"
    }
}' "$work/rounds"
