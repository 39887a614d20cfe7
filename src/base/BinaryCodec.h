#pragma once
// Little-endian integers and length-prefixed code page 932 text over a
// QIODevice, for every binary file of the program.
//
// Every read is checked against what is left before anything is taken: what
// is left of a device of known size, and of the cap a reader was given on the
// bytes it may take. A read beyond either throws error 62 (input past end of
// file) and takes nothing; a device that fails throws error 57. Every write
// is checked: a device that takes fewer bytes than given throws error 57.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace Binary {

class Reader {
public:
    // `cap`: the most bytes this reader takes from the device; -1 for none
    // beyond the device's own end.
    explicit Reader(QIODevice &device, qint64 cap = -1);

    qint16 int16();
    quint16 uint16();
    qint32 int32();
    QByteArray bytes(qint64 count);
    void skip(qint64 count);

    // A uint16 byte length, then that many bytes (of code page 932 text).
    QByteArray text16Bytes();
    QString text16();

    // Bytes that can still be taken: within the cap and, for a device of
    // known size, within what it holds.
    qint64 left() const;
    qint64 taken() const { return m_taken; }

private:
    void need(qint64 count) const;
    void readInto(char *out, qint64 count);
    template <typename T> T integer();

    QIODevice &m_device;
    qint64 m_cap;
    qint64 m_size; // -1 for a sequential device; a file's size holds while one read runs
    qint64 m_taken = 0;
};

class Writer {
public:
    explicit Writer(QIODevice &device);

    void int16(qint16 value);
    void uint16(quint16 value);
    void int32(qint32 value);
    void bytes(const QByteArray &bytes);
    // The text in code page 932 with its uint16 byte length in front. A text
    // longer than 65535 bytes throws error 6 and writes nothing.
    void text16(const QString &text);
    void text16Bytes(const QByteArray &bytes);

private:
    template <typename T> void integer(T value);
    QIODevice &m_device;
};

} // namespace Binary
