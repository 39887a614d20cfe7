#pragma once
// The settings file's field encodings on the shared binary codec: int16,
// int32 and colours little-endian, radio pairs as two int16, texts as a
// 16-bit byte count and code page 932 bytes. Every read and every write is
// checked (error 62 past the end, 57 for a failing device, 6 for a text
// longer than 65535 bytes).

#include "base/BinaryCodec.h"
#include "settings/SettingsRecord.h"

class FieldReader {
public:
    explicit FieldReader(QIODevice &device) : m_in(device) {}

    void i16(qint16 &value) { value = m_in.int16(); }
    void i32(qint32 &value) { value = m_in.int32(); }
    void colour(Colour &value) { value = static_cast<Colour>(m_in.int32()); }
    void radio(RadioPair &pair) {
        i16(pair.first);
        i16(pair.second);
    }
    void text(QString &value) { value = m_in.text16(); }

private:
    Binary::Reader m_in;
};

class FieldWriter {
public:
    explicit FieldWriter(QIODevice &device) : m_out(device) {}

    void i16(qint16 value) { m_out.int16(value); }
    void i32(qint32 value) { m_out.int32(value); }
    void colour(Colour value) { m_out.int32(static_cast<qint32>(value)); }
    void radio(const RadioPair &pair) {
        i16(pair.first);
        i16(pair.second);
    }
    void text(const QString &value) { m_out.text16(value); }

private:
    Binary::Writer m_out;
};
