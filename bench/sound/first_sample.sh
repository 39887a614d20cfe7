#!/usr/bin/env bash
# Request → first sample at the sound server, beside its floor, in
# interleaved rounds: a PulseAudio of its own with a null sink whose monitor
# parec reads at 2 ms latency (a stream of silence keeps the sink running),
# and each figure is from the steady clock just before the request to the
# reading of the first loud sample:
#   paplay     the floor: paplay of the tone, from just before its exec
#   warm       the program's output path with the device open (first_sample warm)
#   first      the first sound of a process, which opens the device
# The recorder's own latency is in every figure alike: read the ratios.
#   bench/sound/first_sample.sh BUILD_DIR      ROUNDS=n (10)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${quiet:-}" ] && kill "$quiet" 2>/dev/null
    [ -n "${daemon:-}" ] && kill "$daemon" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_RUNTIME_DIR=$work
export PULSE_SERVER=unix:$work/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-null-sink sink_name=rec rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pacat --raw --format=s16le --rate=44100 --channels=2 --latency-msec=5 </dev/zero &
quiet=$!
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" \
python3 - "$build" "$work" "${ROUNDS:-10}" <<'PY'
import os, subprocess, sys, time
from monitor import Monitor, write_tone
build, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
tone = os.path.join(work, "tone.wav")
write_tone(tone)
monitor = Monitor(threshold=8192)
time.sleep(1.0)

def run(kind):
    if kind == "paplay":
        t0 = time.monotonic()
        p = subprocess.Popen(["paplay", tone])
    else:
        p = subprocess.Popen([os.path.join(build, "bench", "first_sample"),
                              "warm" if kind == "warm" else "cold", tone],
                             stdout=subprocess.PIPE, text=True)
        t0 = int(p.stdout.readline()) / 1e6
    t1 = monitor.wait_for_loud(t0)
    p.wait()
    time.sleep(0.3)
    return None if t1 is None else (t1 - t0) * 1000

kinds = ["paplay", "warm", "first"]
res = {k: [] for k in kinds}
ratio = {k: [] for k in kinds}
for r in range(rounds):
    got = {}
    for i in range(len(kinds)):
        k = kinds[(i + r) % len(kinds)]
        got[k] = run(k)
        if got[k] is not None:
            res[k].append(got[k])
    if got["paplay"]:
        for k in ("warm", "first"):
            if got[k] is not None:
                ratio[k].append(got[k] / got["paplay"])
med = lambda v: sorted(v)[len(v) // 2] if v else float("nan")
print(f"== request to first sample at the sound server, {rounds} interleaved rounds (median)")
for k in kinds:
    extra = f"   {med(ratio[k]):.2f} x paplay" if k != "paplay" else ""
    print(f"{k:8s} {med(res[k]):7.1f} ms  [{min(res[k], default=0):.1f}..{max(res[k], default=0):.1f}]{extra}")
monitor.close()
PY
