/*
 * Writes a 16-bit mono PCM wave file whose samples come from a function of the frame index, and
 * returns false when the file can't be opened or isn't written whole.
 */
#pragma once
// Tiny 16-bit mono wave files for the sound tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <functional>

inline bool writeWav(const QString &path, int frames, int rate,
                     const std::function<qint16(int)> &sample) {
    QByteArray data;
    data.resize(qsizetype(frames) * 2);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(sample(i), data.data() + qsizetype(i) * 2);
    QByteArray h("RIFF");
    auto u32 = [&h](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        h.append(b, 4);
    };
    auto u16 = [&h](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        h.append(b, 2);
    };
    // The RIFF size counts what follows it: 36 header bytes plus the samples, so 100 frames give
    // 236.
    u32(quint32(36 + data.size()));
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    h += "data";
    u32(quint32(data.size()));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(h + data) == h.size() + data.size();
}
