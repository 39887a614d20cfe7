#!/usr/bin/env bash
# Start-up time and peak memory of the simulator beside a bare Qt window,
# under a virtual X server, median of several runs.
set -euo pipefail
build=${1:?build folder}
dir="$build/bench/startup"
runs=${RUNS:-7}

measure() {
    local exe=$1 i
    for ((i = 0; i < runs; i++)); do
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$exe"
    done | sort -n | awk '{ms[NR]=$1; kb[NR]=$2} END {m=int((NR+1)/2); print ms[m], kb[m]}'
}

read -r sim_ms sim_kb < <(measure "$dir/bench_startup_sim")
read -r bare_ms bare_kb < <(measure "$dir/bench_startup_bare")
echo "== start-up (median of $runs, process start to first paint of every window)"
printf '%-12s %10s %12s\n' "" "ms" "peak KiB"
printf '%-12s %10.1f %12d\n' simulator "$sim_ms" "$sim_kb"
printf '%-12s %10.1f %12d\n' "bare Qt" "$bare_ms" "$bare_kb"
awk -v a="$sim_ms" -v b="$bare_ms" -v c="$sim_kb" -v d="$bare_kb" \
    'BEGIN { printf "ratio        %10.2f %12.2f\n", a / b, c / d }'
