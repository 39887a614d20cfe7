#!/usr/bin/env bash
# Click → first sample at the sound server, for every sound of the whole
# program beside its floor, in interleaved rounds whose order rotates. A
# PulseAudio of its own with a null sink, whose monitor parec reads at 2 ms
# latency (a stream of silence keeps the sink running); each figure is from
# the steady clock just before the click (or the floor's exec) to the first
# sample louder than 100 (-50 dB) that the recorder reads:
#   paplay         floor of the sounds: paplay of the tone, from its exec
#   WAV first/warm the program (bench/click_sound key) with the tone as the
#                  keypad's sound: the first click 1 s after both windows
#                  show, then the same click 3 s later (the first
#                  has died away)
#   MIDI first/warm the same with a MIDI file of one vibraphone note
#   paplay MIDI    floor of MIDI: paplay of that note as the program's
#                  synthesizer renders it (bench/midi_wave), so that the
#                  instrument's own attack (about 5 ms to -50 dB) is in the
#                  floor as it is in the program's figure
#   espeak-ng 1/2  floor of the voice: espeak-ng from its exec on the
#                  katakana the program reads for rows 1 and 2 of route 1
#   tape first/next the program (bench/click_sound tape): route 1 set, 送り
#                  (row 1, the first voice), ■, 送り again (row 2)
# Ratios are the medians of the per-round ratios (warm against paplay, warm
# MIDI against paplay MIDI, first
# against the warm sound of the same process, the tape against espeak-ng on
# the same row). The recorder's latency is in every figure alike.
#   bench/sound/run.sh BUILD_DIR      SOUND_ROUNDS=n (8)
#   BEFORE_MODULE=<another build's MT-12-sound.so> adds the program with that
#   sound module (rows "... before") to every round.
# Needs an X server (DISPLAY; one of its own is started when none is set).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${quiet:-}" ] && kill "$quiet" 2>/dev/null
    [ -n "${daemon:-}" ] && kill "$daemon" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for tool in pulseaudio parec pacat paplay espeak-ng; do
    command -v "$tool" >/dev/null || { echo "bench/sound/run.sh needs $tool" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -n1 "$work/display")
fi
export QT_QPA_PLATFORM=xcb
export HOME=$work XDG_RUNTIME_DIR=$work
mkdir -p "$work/xdg"
export PULSE_SERVER=unix:$work/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-null-sink sink_name=rec rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pacat --raw --format=s16le --rate=44100 --channels=2 --latency-msec=5 </dev/zero &
quiet=$!
# The katakana the program's voice reads for rows 1 and 2 of route 1.
mapfile -t kana < <("$build/bench/voice_reading" "ご乗車ありがとうございます。このバスは1系統です。" \
    "発車します。ご注意ください。")
# The probe beside the other module: the program loads the module beside it.
before=
if [ -n "${BEFORE_MODULE:-}" ]; then
    before=$work/before
    mkdir "$before"
    cp "$build/bench/click_sound" "$before/"
    cp "$BEFORE_MODULE" "$before/MT-12-sound.so"
fi
PYTHONPATH="$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" \
python3 - "$build" "$work" "${SOUND_ROUNDS:-8}" "${kana[0]}" "${kana[1]}" "$before" <<'PY'
import os, struct, subprocess, sys, time
from monitor import Monitor, write_tone
build, work, rounds, kana1, kana2, before = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
tone = os.path.join(work, "tone.wav")
write_tone(tone)
# One vibraphone note (program 11, as the sample jingle's first channel)
# from the first tick, 0.4 s (480 ticks a beat at 120 bpm).
note = os.path.join(work, "note.mid")
track = bytes([0x00, 0xC0, 0x0B, 0x00, 0x90, 0x48, 0x7F, 0x83, 0x00, 0x80, 0x48, 0x40,
               0x00, 0xFF, 0x2F, 0x00])
with open(note, "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
            struct.pack(">I", len(track)) + track)
note_wave = os.path.join(work, "note.wav")
subprocess.run([os.path.join(build, "bench", "midi_wave"), note, note_wave], check=True)
data_folder = os.path.join(build, "data")

monitor = Monitor(threshold=100)
# A fresh server's sink runs steadily only a while after it answers: wait
# for a second of recording before the first figure.
monitor.wait_heard(44100)

def first_loud(t0, t1):
    t = monitor.first_loud(t0, t1)
    return (t - t0) * 1000 if t is not None else None

def floor(cmd):
    t0 = time.monotonic()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    return {"": first_loud(t0, time.monotonic())}

def program(*args, folder=os.path.join(build, "bench")):
    p = subprocess.Popen([os.path.join(folder, "click_sound"), *args],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    clicks = []
    for line in p.stdout:
        what, us = line.split()
        clicks.append((what, int(us) / 1e6))
    p.wait()
    time.sleep(0.3)
    stop = time.monotonic()
    out = {}
    for i, (what, t0) in enumerate(clicks):
        t1 = clicks[i + 1][1] if i + 1 < len(clicks) else stop
        out[what] = first_loud(t0, t1)
    return out

voice = ["espeak-ng", "-v", "ja", "-s", "150", "-p", "50", "-a", "100"]
runs = {
    "paplay": lambda: floor(["paplay", tone]),
    "paplay_mid": lambda: floor(["paplay", note_wave]),
    "wav": lambda: program("key", tone),
    "mid": lambda: program("key", note),
    "espeak1": lambda: floor(voice + [kana1]),
    "espeak2": lambda: floor(voice + [kana2]),
    "tape": lambda: program("tape", data_folder),
}
rows = [("paplay", "paplay", ""), ("WAV warm", "wav", "warm"), ("WAV first", "wav", "first"),
        ("paplay MIDI", "paplay_mid", ""), ("MIDI warm", "mid", "warm"), ("MIDI first", "mid", "first"),
        ("espeak-ng 1", "espeak1", ""), ("tape first", "tape", "first"),
        ("espeak-ng 2", "espeak2", ""), ("tape next", "tape", "next")]
against = {"WAV warm": "paplay", "MIDI warm": "paplay MIDI", "WAV first": "WAV warm",
           "MIDI first": "MIDI warm", "tape first": "espeak-ng 1", "tape next": "espeak-ng 2"}
if before:
    runs["wav_b"] = lambda: program("key", tone, folder=before)
    runs["mid_b"] = lambda: program("key", note, folder=before)
    runs["tape_b"] = lambda: program("tape", data_folder, folder=before)
    for name, k, what in list(rows):
        if k in ("wav", "mid", "tape"):
            rows.append((name + " before", k + "_b", what))
            base = against[name]
            against[name + " before"] = base + " before" if base.startswith(("WAV", "MIDI")) else base
res = {r[0]: [] for r in rows}
ratio = {r: [] for r in against}
order = list(runs)
for _ in range(1):  # one of each first, so that every round finds the files cached
    for k in order:
        runs[k]()
for r in range(rounds):
    got = {}
    for i in range(len(order)):
        k = order[(i + r) % len(order)]
        got[k] = runs[k]()
    this = {}
    for name, k, what in rows:
        v = got[k].get(what)
        this[name] = v
        if v is not None:
            res[name].append(v)
    for name, base in against.items():
        if this[name] is not None and this[base]:
            ratio[name].append(this[name] / this[base])
med = lambda v: sorted(v)[len(v) // 2] if v else float("nan")
print(f"== click to first sample at the sound server, {rounds} interleaved rounds (median [min..max])")
for name, _, _ in rows:
    v = res[name]
    extra = f"   {med(ratio[name]):.2f} x {against[name]}" if name in against else ""
    missed = rounds - len(v)
    lost = f"   ({missed} not heard)" if missed else ""
    print(f"{name:19s} {med(v):7.1f} ms  [{min(v, default=0):.1f}..{max(v, default=0):.1f}]{extra}{lost}")
monitor.close()
PY
