/*
 * Reads, judges and writes fare data files, and loads one into the fare table for a reset.
 * readFareFile collects what the bytes yield and records a failure instead of throwing it;
 * resetVerdict turns that record into an outcome. It is asked twice: by readFareFile after the row
 * count, to decide whether rows are worth reading, and by LoadFareData at the end. LoadFareData
 * then alters the shared RouteState and table, and throws the recorded error if there is one.
 */
#include "route/DataIo.h"

#include "base/AppError.h"
#include "base/BinaryCodec.h"
#include "base/ByteString.h"
#include "base/Paths.h"
#include "base/RegularFile.h"

#include <QBuffer>
#include <QFile>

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

// The fields are taken in file order. An error from the reader leaves through here, and the partly
// filled row is lost with it.
FareRow readRow(Binary::Reader &in, bool *validName) {
    FareRow row;
    row.StopName = Cp932::decode(in.text16Bytes(), validName);
    row.TicketNumber = in.int16();
    for (qint16 &fare : row.Fares)
        fare = in.int16();
    return row;
}

void writeFareFile(QIODevice &device, const QList<FareRow> &rows) {
    // The cast of the row count to int16 further down relies on this limit.
    if (rows.size() > MaxRowCount)
        throw AppError(ErrNo::Overflow);
    // Names are encoded in a pass of their own, because their length in bytes, not in characters,
    // has to fit the uint16 prefix.
    QList<QByteArray> names;
    names.reserve(rows.size());
    for (const FareRow &row : rows) {
        names << Cp932::encode(row.StopName);
        if (names.last().size() > std::numeric_limits<quint16>::max())
            throw AppError(ErrNo::Overflow); // before a byte is written
    }
    Binary::Writer out(device);
    out.int16(static_cast<qint16>(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        out.text16Bytes(names[r]);
        out.int16(rows[r].TicketNumber);
        for (qint16 fare : rows[r].Fares)
            out.int16(fare);
    }
}

QByteArray encodeFareFile(const QList<FareRow> &rows) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeFareFile(buffer, rows);
    return bytes;
}

// The result starts as Failed, so the branches that set only an error report a failure.
ResetVerdict resetVerdict(const FareReading &reading, qint16 section) {
    ResetVerdict v;
    if (!reading.countRead) {
        v.error = reading.error;
        return v;
    }
    const qint16 n = reading.rowCount;
    v.rowCount = n;
    if (n == 0) {
        v.result = LoadResult::RefusedNoRows;
        return v;
    }
    // The subtraction below runs in int and would turn this count into a plain refusal; the
    // separate test makes it error 6.
    if (n == std::numeric_limits<qint16>::min()) {
        v.error = ErrNo::Overflow; // n - 1 has no 16-bit form
        return v;
    }
    // With 5 rows, section 4 passes and section 5 is refused. For sections from 1 up, a negative
    // count is refused here too: -3 gives -4, which is below 1.
    if (n - 1 < section) {
        v.result = LoadResult::RefusedSection;
        return v;
    }
    if (!reading.rowsRead) {
        v.result = LoadResult::Accepted; // on to the rows
        return v;
    }
    // Tested before the capacity, so a file that announces 400 rows but breaks off in row 20
    // reports the reading error, not error 9.
    if (reading.error != 0) {
        v.error = reading.error;
        return v;
    }
    if (n > FareTable::Capacity) {
        // Rows 1..301 hold the file; stepping must never go beyond them.
        v.error = ErrNo::SubscriptOutOfRange;
        v.rowCount = FareTable::Capacity;
        return v;
    }
    v.result = LoadResult::Accepted;
    return v;
}

FareReading readFareFile(QIODevice &device, std::optional<qint16> section, int maxRows) {
    FareReading r;
    Binary::Reader in(device);
    // A failure here leaves countRead false and errorRow 0, which marks the row count itself as
    // the place.
    try {
        r.rowCount = in.int16();
        r.countRead = true;
    } catch (const AppError &e) {
        r.error = e.number();
        return r;
    }
    // A reset reads no row it will refuse or fail before; without a section,
    // every row there is (as far as maxRows).
    if (section ? resetVerdict(r, *section).result != LoadResult::Accepted : r.rowCount <= 0)
        return r;
    const int count = std::min<int>(r.rowCount, maxRows);
    // Set before the loop, so that even a failure in row 1 makes resetVerdict look at the error
    // instead of accepting early.
    r.rowsRead = true;
    // Never more rows reserved than the bytes left can hold.
    r.rows.reserve(static_cast<qsizetype>(std::min<qint64>(count, in.left() / RowFixedBytes)));
    for (int k = 1; k <= count; ++k) {
        // Taken before the row is read, so an error points to the row's first byte and not to
        // where the data ran out.
        const qint64 start = in.taken();
        try {
            bool valid = true;
            // When readRow throws, nothing is appended: rows holds complete rows only. A name that
            // does not decode is no error; its row is kept and its number noted.
            r.rows.append(readRow(in, &valid));
            if (!valid)
                r.badNames << k;
        } catch (const AppError &e) {
            r.error = e.number();
            r.errorRow = k;
            r.errorOffset = start;
            break;
        }
    }
    return r;
}

namespace {
// Table rows and columns count from 1 and the list from 0. Column 1 takes the name, column 2 the
// ticket number, and from column 3 on come the fares, so column 3 holds fare 1.
void fill(FareTable &table, const QList<FareRow> &rows) {
    table.ClearFareTable();
    for (int r = 1; r <= rows.size() && r <= FareTable::Capacity; ++r) {
        const FareRow &row = rows[r - 1];
        table.SetFareCell(r, 1, row.StopName);
        table.SetFareCell(r, 2, row.TicketNumber);
        for (int k = 3; k <= FareTable::ColumnCount; ++k)
            table.SetFareCell(r, k, row.fare(k - 2));
    }
}
} // namespace

LoadResult LoadFareData(const QString &path, qint16 section, FareTable &table, RouteState &state) {
    FareReading reading;
    {
        QFile file;
        if (const int error = RegularFile::open(file, path))
            throw AppError(error);
        reading = readFareFile(file, section);
    } // the file is closed here, whatever follows

    const ResetVerdict v = resetVerdict(reading, section);
    // Done before the outcome is looked at, so a refused file changes RowCount as well; an empty
    // one sets it to 0.
    if (reading.countRead)
        state.RowCount = v.rowCount;
    if (v.result == LoadResult::Failed) {
        // The one failure that still loads. resetVerdict reports it only after the rows were read
        // without error, so they fill the table to its capacity.
        if (v.error == ErrNo::SubscriptOutOfRange) {
            state.CurrentRow = section;
            fill(table, reading.rows);
        }
        throw AppError(v.error);
    }
    if (v.result == LoadResult::Accepted) {
        // The row shown now changes only once the whole file has been read,
        // so a file cut short keeps the previous route's row.
        state.CurrentRow = section;
        fill(table, reading.rows);
    }
    return v.result;
}

} // namespace DataIo
