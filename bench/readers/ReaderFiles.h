#pragma once
// Files of a given size for the reader measurements: announcement lists of
// ordinary rows or of empty lines, and fare files of 300 stops whose names
// fill the size.

#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ReaderFiles {

inline QByteArray listOfRows(qint64 bytes) {
    const QByteArray line = Cp932::encode(QStringLiteral("次は、市役所前です。,1,2\r\n"));
    QByteArray out;
    out.reserve(bytes);
    while (out.size() + line.size() <= bytes)
        out += line;
    return out;
}

inline QByteArray listOfEmptyLines(qint64 bytes) {
    return QByteArray("\r\n").repeated(bytes / 2);
}

inline QByteArray fareFile(qint64 bytes) {
    constexpr int kRows = 300;
    const qint64 nameBytes = std::min<qint64>(65534, (bytes - 2) / kRows - DataIo::RowFixedBytes);
    QList<FareRow> rows(kRows);
    const QString name(int(nameBytes / 2), QChar(0x99c5)); // 駅, two bytes each
    for (int r = 0; r < kRows; ++r) {
        rows[r].StopName = name;
        rows[r].TicketNumber = qint16(r + 1);
        rows[r].Fares[0] = qint16(10 * r);
    }
    return DataIo::encodeFareFile(rows);
}

inline void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace ReaderFiles
