/*
 * Reads and writes settings fields one after another on a QIODevice, little-endian whatever the
 * machine. Fields carry no tag or padding, so calls must follow the file's order, and a write must
 * be matched by a read of the same kind. Transfers pass through two helpers that throw when the
 * device handles fewer bytes than asked.
 */
#include "settings/FieldStream.h"

#include "base/AppError.h"
#include "base/ByteString.h"

#include <QIODevice>
#include <QtEndian>

#include <limits>

namespace {

QByteArray readExactly(QIODevice &device, qint64 count) {
    // read() may return fewer bytes at the end or on a failure; both end in the same error, thrown
    // before the caller's value is assigned.
    const QByteArray bytes = device.read(count);
    if (bytes.size() != count)
        throw AppError(ErrNo::InputPastEnd);
    return bytes;
}

template <typename T> T readLe(QIODevice &device) {
    const QByteArray bytes = readExactly(device, sizeof(T));
    return qFromLittleEndian<T>(bytes.constData());
}

void writeAll(QIODevice &device, const char *data, qint64 count) {
    if (count > 0 && device.write(data, count) != count)
        throw AppError(ErrNo::DeviceIo);
}

template <typename T> void writeLe(QIODevice &device, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian<T>(value, buffer);
    writeAll(device, buffer, sizeof(T));
}

} // namespace

void FieldReader::i16(qint16 &value) {
    value = readLe<qint16>(m_device);
}

void FieldReader::i32(qint32 &value) {
    value = readLe<qint32>(m_device);
}

void FieldReader::colour(Colour &value) {
    value = readLe<quint32>(m_device);
}

void FieldReader::radio(RadioPair &pair) {
    i16(pair.first);
    i16(pair.second);
}

void FieldReader::text(QString &value) {
    // The count is in bytes, not characters: 系統 is stored as a count of 4 and four bytes.
    const quint16 count = readLe<quint16>(m_device);
    value = Cp932::decode(readExactly(m_device, count));
}

void FieldWriter::i16(qint16 value) {
    writeLe<qint16>(m_device, value);
}

void FieldWriter::i32(qint32 value) {
    writeLe<qint32>(m_device, value);
}

void FieldWriter::colour(Colour value) {
    writeLe<quint32>(m_device, value);
}

void FieldWriter::radio(const RadioPair &pair) {
    i16(pair.first);
    i16(pair.second);
}

void FieldWriter::text(const QString &value) {
    const QByteArray bytes = Cp932::encode(value);
    // Checked before the count is written, so a text that is too long leaves no partial field
    // behind.
    if (bytes.size() > std::numeric_limits<quint16>::max())
        throw AppError(ErrNo::Overflow);
    writeLe<quint16>(m_device, static_cast<quint16>(bytes.size()));
    writeAll(m_device, bytes.constData(), bytes.size());
}
