// Writes a MIDI file as the program's synthesizer renders it, as a 16-bit
// stereo wave file, for the MIDI floor of bench/sound/run.sh: paplay of the
// piece itself, its instrument's attack included.
//   midi_wave IN.mid OUT.wav
#include "audio/MidiSource.h"
#include "audio/PcmSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: midi_wave IN.mid OUT.wav\n");
        return 2;
    }
    const auto clip = Audio::renderMidiFile(QString::fromLocal8Bit(argv[1]));
    if (!clip) {
        std::fprintf(stderr, "midi_wave: cannot render %s\n", argv[1]);
        return 1;
    }
    QByteArray data;
    for (const float v : clip->samples)
        put16(data, quint16(qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    QByteArray out = "RIFF";
    put32(out, quint32(36 + data.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, quint16(Audio::kChannels));
    put32(out, quint32(Audio::kRate));
    put32(out, quint32(Audio::kRate * Audio::kChannels * 2));
    put16(out, quint16(Audio::kChannels * 2));
    put16(out, 16);
    out += "data";
    put32(out, quint32(data.size()));
    out += data;
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
        std::fprintf(stderr, "midi_wave: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
