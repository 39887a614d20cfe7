"""What the sound benches share: the test tone, written as a WAV file, and a
recorder of the test sink's monitor (parec at 2 ms latency) that keeps the
moments at which it read something loud."""
import array
import struct
import subprocess
import threading
import time

RATE = 44100


def write_tone(path):
    """A 0.4 s square wave at 441 Hz, half of full scale, mono 16-bit."""
    frames = RATE * 2 // 5
    pcm = array.array('h', [16384 if (i // 50) % 2 else -16384 for i in range(frames)])
    data = pcm.tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" +
                struct.pack("<I", len(data)) + data)


class Monitor:
    """Reads the sink "rec"'s monitor; a sample beyond `threshold` is loud."""

    def __init__(self, threshold):
        self._threshold = threshold
        self._rec = subprocess.Popen(
            ["parec", "-d", "rec.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=2", "--latency-msec=2"], stdout=subprocess.PIPE, bufsize=0)
        self._loud_at = []
        self._heard = 0
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            chunk = self._rec.stdout.read(4096)
            if not chunk:
                return
            now = time.monotonic()
            a = array.array('h')
            a.frombytes(chunk[: len(chunk) // 2 * 2])
            loud = any(abs(v) > self._threshold for v in a)
            with self._lock:
                self._heard += len(a) // 2
                if loud:
                    self._loud_at.append(now)

    def wait_heard(self, frames, timeout=10.0):
        """Waits until `frames` frames have been read (a fresh server's sink
        runs steadily only a while after it answers)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self._lock:
                if self._heard >= frames:
                    return
            time.sleep(0.05)

    def first_loud(self, t0, t1=float("inf")):
        """The first moment in [t0, t1) something loud was read, or None."""
        with self._lock:
            return next((t for t in self._loud_at if t0 <= t < t1), None)

    def wait_for_loud(self, t0, timeout=3.0):
        """Waits up to `timeout` s for something loud read at or after t0."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            t = self.first_loud(t0)
            if t is not None:
                return t
            time.sleep(0.002)
        return None

    def close(self):
        self._rec.kill()
