/*
 * Moves integers, raw bytes and counted text between memory and a device. On the reading side,
 * need() tests a request against left() before readInto() takes the data and advances m_taken,
 * against which the cap is measured. On the writing side, the public calls all end in bytes(),
 * which checks how much the device accepted. Text goes through Cp932, and its prefix counts
 * encoded bytes, not characters.
 */
#include "base/BinaryCodec.h"

#include "base/AppError.h"
#include "base/ByteString.h"

#include <QtEndian>

#include <limits>

namespace Binary {

Reader::Reader(QIODevice &device, qint64 cap)
    : m_device(device), m_cap(cap), m_size(device.isSequential() ? -1 : device.size()) {}

// The smaller of both limits: with a cap of 10, 4 bytes taken and 3 left in the device, the result
// is 3. A sequential device without a cap gives the maximum, so its end shows only in readInto().
qint64 Reader::left() const {
    qint64 left = std::numeric_limits<qint64>::max();
    if (m_cap >= 0)
        left = m_cap - m_taken;
    if (m_size >= 0)
        left = std::min(left, std::max<qint64>(0, m_size - m_device.pos()));
    return left;
}

void Reader::need(qint64 count) const {
    if (count < 0 || count > left())
        throw AppError(ErrNo::InputPastEnd);
}

void Reader::readInto(char *out, qint64 count) {
    qint64 done = 0;
    // One read may return fewer bytes than asked for, so it repeats until the count is reached.
    while (done < count) {
        const qint64 got = m_device.read(out + done, count - done);
        if (got <= 0) {
            // The size of a device of known size was checked before: a short
            // read there is the device failing; a sequential one may end.
            const bool ended = got == 0 && m_size < 0;
            throw AppError(ended ? ErrNo::InputPastEnd : ErrNo::DeviceIo);
        }
        done += got;
        m_taken += got;
    }
}

QByteArray Reader::bytes(qint64 count) {
    need(count);
    QByteArray out;
    // A sequential device may hold less than a length claims: take it in
    // pieces, so that a claim alone never allocates much.
    constexpr qint64 kPiece = 64 * 1024;
    // A count of 150000 is taken as 65536, 65536 and 18928 bytes.
    while (out.size() < count) {
        const qint64 want = std::min(kPiece, count - out.size());
        const qsizetype at = out.size();
        out.resize(at + want);
        readInto(out.data() + at, want);
    }
    return out;
}

void Reader::skip(qint64 count) {
    need(count);
    if (!m_device.isSequential()) {
        if (!m_device.seek(m_device.pos() + count))
            throw AppError(ErrNo::DeviceIo);
        // Seeking bypasses readInto(), so the skipped bytes are counted here to keep the cap
        // exact.
        m_taken += count;
        return;
    }
    (void)bytes(count);
}

template <typename T> T Reader::integer() {
    need(sizeof(T));
    char raw[sizeof(T)];
    readInto(raw, sizeof(T));
    // The bytes 34 12 (hex) give 0x1234 on a host of either byte order.
    return qFromLittleEndian<T>(raw);
}

qint16 Reader::int16() {
    return integer<qint16>();
}
quint16 Reader::uint16() {
    return integer<quint16>();
}
qint32 Reader::int32() {
    return integer<qint32>();
}

QByteArray Reader::text16Bytes() {
    return bytes(uint16());
}

QString Reader::text16() {
    return Cp932::decode(text16Bytes());
}

Writer::Writer(QIODevice &device) : m_device(device) {}

void Writer::bytes(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    if (m_device.write(bytes) != bytes.size())
        throw AppError(ErrNo::DeviceIo);
}

template <typename T> void Writer::integer(T value) {
    char raw[sizeof(T)];
    qToLittleEndian<T>(value, raw);
    bytes(QByteArray(raw, sizeof(T)));
}

void Writer::int16(qint16 value) {
    integer(value);
}
void Writer::uint16(quint16 value) {
    integer(value);
}
void Writer::int32(qint32 value) {
    integer(value);
}

void Writer::text16Bytes(const QByteArray &text) {
    // Checked before the prefix is written, since the cast below would cut 65536 down to 0.
    if (text.size() > std::numeric_limits<quint16>::max())
        throw AppError(ErrNo::Overflow);
    uint16(static_cast<quint16>(text.size()));
    bytes(text);
}

void Writer::text16(const QString &text) {
    text16Bytes(Cp932::encode(text));
}

} // namespace Binary
