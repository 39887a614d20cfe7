#pragma once
// The settings file's field encodings over a QIODevice: int16, int32 and
// colours little-endian, radio pairs as two int16, texts as a 16-bit byte
// count and code page 932 bytes. Every read and every write is checked.

#include "settings/SettingsRecord.h"

class QIODevice;

class FieldReader {
public:
    explicit FieldReader(QIODevice &device) : m_device(device) {}

    void i16(qint16 &value);
    void i32(qint32 &value);
    void colour(Colour &value);
    void radio(RadioPair &pair);
    void text(QString &value);

private:
    QIODevice &m_device;
};

class FieldWriter {
public:
    explicit FieldWriter(QIODevice &device) : m_device(device) {}

    void i16(qint16 value);
    void i32(qint32 value);
    void colour(Colour value);
    void radio(const RadioPair &pair);
    void text(const QString &value);

private:
    QIODevice &m_device;
};
