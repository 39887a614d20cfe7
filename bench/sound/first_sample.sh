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
python3 - "$build" "$work" "${ROUNDS:-10}" <<'PY'
import array, os, struct, subprocess, sys, threading, time
build, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
tone = os.path.join(work, "tone.wav")
frames = 44100 * 2 // 5
pcm = array.array('h', [16384 if (i // 50) % 2 else -16384 for i in range(frames)])
with open(tone, "wb") as f:
    data = pcm.tobytes()
    f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16) + b"data" +
            struct.pack("<I", len(data)) + data)
rec = subprocess.Popen(["parec", "-d", "rec.monitor", "--raw", "--format=s16le", "--rate=44100",
                        "--channels=2", "--latency-msec=2"], stdout=subprocess.PIPE, bufsize=0)
loud_at = []
lock = threading.Lock()
def reader():
    while True:
        chunk = rec.stdout.read(4096)
        if not chunk:
            return
        now = time.monotonic()
        a = array.array('h')
        a.frombytes(chunk[: len(chunk) // 2 * 2])
        if any(abs(v) > 8192 for v in a):
            with lock:
                loud_at.append(now)
threading.Thread(target=reader, daemon=True).start()
time.sleep(1.0)

def first_loud_after(t0, timeout=3.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        with lock:
            later = [t for t in loud_at if t >= t0]
        if later:
            return later[0]
        time.sleep(0.002)
    return None

def run(kind):
    if kind == "paplay":
        t0 = time.monotonic()
        p = subprocess.Popen(["paplay", tone])
    else:
        p = subprocess.Popen([os.path.join(build, "bench", "first_sample"),
                              "warm" if kind == "warm" else "cold", tone],
                             stdout=subprocess.PIPE, text=True)
        t0 = int(p.stdout.readline()) / 1e6
    t1 = first_loud_after(t0)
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
rec.kill()
PY
