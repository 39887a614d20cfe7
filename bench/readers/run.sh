#!/usr/bin/env bash
# Load time and peak memory of the readers at 1, 4 and 16 MB, each load in a
# fresh process (median time of three): "added" is what the load adds to the
# process's peak resident memory. Linear growth shows as about 4 and 16
# times the 1 MB figures.
set -euo pipefail
build=${1:?build folder}
probe=${PROBE:-"$build/bench/readers_probe"}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo "== readers (one load per process, median of 3)"
printf '%-12s %6s %10s %14s\n' file MB ms "added KiB"
for kind in list-rows list-empty fare; do
    what=list
    [ "$kind" = fare ] && what=fare
    for mb in 1 4 16; do
        "$probe" make "$kind" "$mb" "$dir"
        read -r ms kb < <(for _ in 1 2 3; do "$probe" load "$what" "$dir"; done |
            sort -n | sed -n 2p)
        printf '%-12s %6d %10d %14d\n' "$kind" "$mb" "$ms" "$kb"
    done
    rm -f "$dir"/*
done
