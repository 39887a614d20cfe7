#!/usr/bin/env bash
# Runs every benchmark of a build and prints the figures.
# Usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for script in "$here"/*/run.sh; do
    [ -x "$script" ] && "$script" "$build"
done
for exe in "$build"/bench/bench_*; do
    [ -x "$exe" ] || continue
    echo "== $(basename "$exe")"
    "$exe" --benchmark_min_time=0.2
done
