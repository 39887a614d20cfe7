#!/usr/bin/env python3
"""Makes the sample sounds and announcement lists under data/.

Chimes are 16-bit mono WAV at 44.1 kHz, built from decaying partials; the
MIDI file is a short two-voice jingle. The announcement lists are written in
code page 932 with CR LF line ends, as the program reads them.
Run: python3 data/sounds/make_samples.py  (from anywhere)
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
RATE = 44100


def bell(freq, start, length, amp):
    """A struck bell: a few inharmonic partials that fade at their own rates."""
    partials = [(1.0, 1.0, 2.2), (2.0, 0.45, 3.5), (2.76, 0.25, 5.0), (5.4, 0.08, 8.0)]
    out = {}
    for i in range(int(length * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        v = sum(a * math.exp(-t * d) * math.sin(2 * math.pi * freq * m * t)
                for m, a, d in partials)
        out[int(start * RATE) + i] = amp * attack * v
    return out


def write_wav(name, notes, total):
    buf = [0.0] * int(total * RATE)
    for freq, start, length in notes:
        for i, v in bell(freq, start, length, 0.32).items():
            if i < len(buf):
                buf[i] += v
    fade = int(0.02 * RATE)  # end on silence, without a click
    for i in range(fade):
        buf[-1 - i] *= i / fade
    with wave.open(os.path.join(HERE, name), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', max(-32767, min(32767, int(v * 32767))))
                               for v in buf))


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def write_midi(name):
    """Format 0, 480 ticks a beat, 120 beats a minute, vibraphone."""
    tpq = 480
    melody = [(72, 1), (76, 1), (79, 1), (84, 2), (79, 1), (84, 3)]  # (note, eighths)
    ev = bytearray()
    ev += vlq(0) + bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, 'big')
    ev += vlq(0) + bytes([0xC0, 11])  # vibraphone
    ev += vlq(0) + bytes([0xC1, 88])  # pad for the chord under it
    ev += vlq(0) + bytes([0x91, 60, 60]) + vlq(0) + bytes([0x91, 67, 60])
    for note, eighths in melody:
        ev += vlq(0) + bytes([0x90, note, 100])
        ev += vlq(eighths * tpq // 2) + bytes([0x80, note, 0])
    ev += vlq(0) + bytes([0x81, 60, 0]) + vlq(0) + bytes([0x81, 67, 0])
    ev += vlq(0) + bytes([0xFF, 0x2F, 0x00])
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, tpq))
        f.write(b'MTrk' + struct.pack('>I', len(ev)) + bytes(ev))


def write_list(name, rows):
    text = ''.join(f'{t},{a},{s}\r\n' for t, a, s in rows)
    with open(os.path.join(DATA, name), 'wb') as f:
        f.write(text.encode('cp932'))


def q(text):
    return '"' + text + '"'


def announcements(route, stops, chime):
    """Rows for a route of at least `stops` stops: a greeting, then one
    announcement per stop that steps the display, then the terminal."""
    rows = [(q(f'ご乗車ありがとうございます。このバスは{route}系統です。'), 0, 2),
            ('発車します。ご注意ください。', 0, 0)]
    for n in range(2, stops):
        if n % 6 == 0:
            text = q(f'次は、{n}番目の停留所です。お降りの方は、お近くのボタンでお知らせください。')
        elif n % 6 == 3:
            text = q(f'次は、{n}番目の停留所です。整理券をお持ちの方は、運賃表でお確かめください。')
        else:
            text = f'次は、{n}番目の停留所です。'
        rows.append((text, 1, chime))
    rows.append((q('次は、終点です。お忘れ物のないよう、ご注意ください。'), 1, 3))
    rows.append(('本日もご利用いただき、ありがとうございました。', 0, 0))
    return rows


if __name__ == '__main__':
    write_wav('chime1.wav', [(880.0, 0.0, 1.2), (698.46, 0.35, 1.2)], 1.6)       # ピンポン
    write_wav('chime2.wav', [(659.25, 0.0, 1.0), (783.99, 0.25, 1.0),
                             (1046.5, 0.5, 1.4)], 2.0)                              # rising
    write_wav('chime3.wav', [(1046.5, 0.0, 0.9), (783.99, 0.25, 0.9),
                             (659.25, 0.5, 0.9), (523.25, 0.75, 1.4)], 2.3)        # falling
    write_wav('key.wav', [(1318.5, 0.0, 0.12)], 0.15)                             # key press
    write_midi('jingle.mid')
    # 24 steps: the lists fit any route of 25 stops or more.
    write_list('1tp.csv', announcements(1, 25, 1))
    write_list('2tp.csv', announcements(2, 25, 2))
