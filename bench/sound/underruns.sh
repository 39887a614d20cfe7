#!/usr/bin/env bash
# Underruns over a long run: a PulseAudio daemon of its own with a null sink,
# whose monitor parec records, while sound_run plays SOUNDS tones (500) of
# 0.4 s with pauses of up to 0.4 s (about five minutes). Every tone must
# arrive whole and in one piece: a tone split by quiet frames is an underrun
# of the device output, a tone short of frames lost some.
#   bench/sound/underruns.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
sounds=${SOUNDS:-500}
work=$(mktemp -d)
cleanup() {
    [ -n "${rec:-}" ] && kill "$rec" 2>/dev/null
    [ -n "${daemon:-}" ] && kill "$daemon" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_RUNTIME_DIR=$work
server=unix:$work/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-null-sink sink_name=rec rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do pactl -s "$server" info >/dev/null 2>&1 && break; sleep 0.05; done
parec -s "$server" -d rec.monitor --raw --format=s16le --rate=44100 --channels=2 \
    --latency-msec=100 >"$work/heard.raw" &
rec=$!
sleep 0.5
start=$(date +%s)
PULSE_SERVER=$server "$build/bench/sound_run" "$sounds" "$work/tone.wav" >/dev/null
sleep 0.5
kill -INT "$rec"
wait "$rec" 2>/dev/null || true
rec=
python3 - "$work/heard.raw" "$sounds" "$(($(date +%s) - start))" ${DEBUG_RUNS:+runs} <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
left = data[0::2]
tone, sounds, seconds = 17640, int(sys.argv[2]), int(sys.argv[3])
runs, run = [], 0
for v in left:
    if abs(v) > 8192:
        run += 1
    elif run:
        runs.append(run)
        run = 0
if run:
    runs.append(run)
broken = [r for r in runs if not (r % tone <= tone // 100 or r % tone >= tone - tone // 100)]
whole = sum(max(1, round(r / tone)) for r in runs if r not in broken)
print(f"== {sounds} sounds of 0.4 s through the device in {seconds} s")
print(f"tones heard whole          {whole}")
print(f"pieces of broken tones     {len(broken)}")
print(f"frames heard / expected    {sum(runs)} / {sounds * tone}")
if len(sys.argv) > 4:
    starts = [i for i in range(1, len(left)) if abs(left[i]) > 8192 and abs(left[i - 1]) <= 8192]
    print(runs, starts, len(left))
PY
