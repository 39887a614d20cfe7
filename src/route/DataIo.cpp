#include "route/DataIo.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

namespace DataIo {

QString noRowsMessage() {
    return QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
}

QString sectionTooLargeMessage() {
    return QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                          "  解決法：正しい区間を入力して下さい.");
}

QString FareDataPath(const QString &folder, const QString &routeNumber) {
    return Paths::routeFilePath(folder, routeNumber, QStringLiteral(".hy3"));
}

namespace {

QByteArray readExactly(QIODevice &device, qint64 count) {
    if (count < 0 || device.bytesAvailable() < count)
        throw AppError(ErrNo::InputPastEnd);
    QByteArray bytes = device.read(count);
    if (bytes.size() != count)
        throw AppError(ErrNo::InputPastEnd);
    return bytes;
}

template <typename T> T readLe(QIODevice &device) {
    const QByteArray bytes = readExactly(device, sizeof(T));
    return qFromLittleEndian<T>(bytes.constData());
}

template <typename T> void appendLe(QByteArray &out, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian<T>(value, buffer);
    out.append(buffer, sizeof(T));
}

// The probe of a load: fail early with the number a user can act on.
void probe(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo parent(info.absolutePath());
        throw AppError(parent.isDir() ? ErrNo::FileNotFound : ErrNo::PathNotFound);
    }
    if (info.isDir())
        throw AppError(ErrNo::PathFileAccess);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(ErrNo::PathFileAccess);
}

} // namespace

qint16 readRowCount(QIODevice &device) {
    return readLe<qint16>(device);
}

QList<FareRow> readRows(QIODevice &device, int count) {
    QList<FareRow> rows;
    // Never more rows than the bytes left can hold.
    rows.reserve(
        static_cast<qsizetype>(qMin<qint64>(count, device.bytesAvailable() / RowFixedBytes)));
    for (int r = 0; r < count; ++r) {
        FareRow row;
        const quint16 nameLength = readLe<quint16>(device);
        row.StopName = Cp932::decode(readExactly(device, nameLength));
        const QByteArray rest = readExactly(device, RowFixedBytes - 2);
        const char *p = rest.constData();
        row.TicketNumber = qFromLittleEndian<qint16>(p);
        for (int k = 0; k < FareRow::FareCount; ++k)
            row.Fares[static_cast<size_t>(k)] = qFromLittleEndian<qint16>(p + 2 + 2 * k);
        rows.append(std::move(row));
    }
    return rows;
}

QByteArray encodeFareFile(const QList<FareRow> &rows) {
    if (rows.size() > std::numeric_limits<qint16>::max())
        throw AppError(ErrNo::Overflow);
    QByteArray out;
    appendLe<qint16>(out, static_cast<qint16>(rows.size()));
    for (const FareRow &row : rows) {
        const QByteArray name = Cp932::encode(row.StopName);
        if (name.size() > std::numeric_limits<quint16>::max())
            throw AppError(ErrNo::Overflow);
        appendLe<quint16>(out, static_cast<quint16>(name.size()));
        out.append(name);
        appendLe<qint16>(out, row.TicketNumber);
        for (qint16 fare : row.Fares)
            appendLe<qint16>(out, fare);
    }
    return out;
}

LoadResult LoadFareData(const QString &path, qint16 section, FareTable &table, RouteState &state) {
    probe(path);

    QList<FareRow> scratch;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(ErrNo::PathFileAccess);
        const qint16 count = readRowCount(file);
        state.RowCount = count;
        if (count == 0)
            return LoadResult::RefusedNoRows;
        if (count == std::numeric_limits<qint16>::min())
            throw AppError(ErrNo::Overflow); // count - 1 has no 16-bit form
        if (count - 1 < section)
            return LoadResult::RefusedSection;
        scratch = readRows(file, count);
        // The row shown now changes only once the whole file has been read,
        // so a file cut short keeps the previous route's row.
        state.CurrentRow = section;
    } // the file is closed here, whatever follows

    table.ClearFareTable();
    for (int r = 1; r <= scratch.size(); ++r) {
        if (r > FareTable::Capacity) {
            // Rows 1..301 hold the file; stepping must never go beyond them.
            state.RowCount = FareTable::Capacity;
            throw AppError(ErrNo::SubscriptOutOfRange);
        }
        const FareRow &row = scratch[r - 1];
        table.SetFareCell(r, 1, row.StopName);
        table.SetFareCell(r, 2, row.TicketNumber);
        for (int k = 3; k <= FareTable::ColumnCount; ++k)
            table.SetFareCell(r, k, row.fare(k - 2));
    }
    return LoadResult::Accepted;
}

} // namespace DataIo
