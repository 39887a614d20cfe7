#pragma once
// The fare data file (<route>.hy3): reading it into the fare table as a reset
// does, and writing one (for the fare-data tool and tests).
//
// Layout, little-endian, no header: int16 row count N, then N rows of
//   uint16 name length n, n bytes of code page 932 name, int16 ticket number,
//   150 x int16 fares.

#include "route/RouteState.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace Binary {
class Reader;
}

namespace DataIo {

// Bytes of one row without its name.
constexpr int RowFixedBytes = 2 + 2 + 2 * FareRow::FareCount;
// The most rows a file can announce.
constexpr int MaxRowCount = 32767;

// The messages of a refused load, shown in a box with the application's title.
QString noRowsMessage();
QString sectionTooLargeMessage();

// <folder><route stem>.hy3 (see Paths::routeFilePath).
QString FareDataPath(const QString &folder, const QString &routeNumber);

// One row. `*validName` tells whether its name was valid code page 932.
FareRow readRow(Binary::Reader &in, bool *validName = nullptr);

// The file for the given rows. Throws error 6 when there are more rows than
// an int16 holds or a name is longer than 65535 bytes, error 57 when the
// device does not take every byte.
void writeFareFile(QIODevice &device, const QList<FareRow> &rows);
QByteArray encodeFareFile(const QList<FareRow> &rows);

// What was read of a fare data file, as far as reading went.
struct FareReading {
    bool countRead = false; // false: too short (or unreadable) for a row count
    qint16 rowCount = 0;
    bool rowsRead = false;  // the rows were read, as far as they go
    QList<FareRow> rows;    // at most the rows asked for
    QList<int> badNames;    // 1-based rows whose names are not valid code page 932
    int error = 0;          // 0, or what ended the reading: 62 cut short, 57 unreadable
    int errorRow = 0;       // the 1-based row being read then (0: the row count)
    qint64 errorOffset = 0; // byte offset where that row or count starts
};

enum class LoadResult { Accepted, RefusedNoRows, RefusedSection, Failed };

struct ResetVerdict {
    LoadResult result = LoadResult::Failed;
    int error = 0;       // for Failed: the error the reset reports
    qint16 rowCount = 0; // RowCount after the load (when the count was read)
};

// The rules of a reset for a file read so far, in the order a reset meets
// them: the row count (0 refused, -32768 overflows), the section (accepted
// only when a row follows it), then the rows (cut short: 62; more than the
// table's 301: 9, with rows 1..301 loaded and RowCount 301). Before the rows
// are read, Accepted means the reset goes on to read them.
// This is the one place these rules live: the reset and `faredata check`
// both ask it.
ResetVerdict resetVerdict(const FareReading &reading, qint16 section);

// Reads the row count and the rows a reset with `section` reads; without a
// section, every row the file has. At most `maxRows` rows are read: past the
// table's 301 the outcome of a reset is certain.
FareReading readFareFile(QIODevice &device, std::optional<qint16> section,
                         int maxRows = FareTable::Capacity);

// The load step of a reset: open (regular files only), read, judge, fill.
// Accepted fills the table and sets CurrentRow; a refusal or a failure
// before every row has been read changes only RowCount. Failures throw
// AppError (53 missing file, 76 missing folder, 75 not a regular file or not
// openable, 6 row count -32768, 62 file cut short, 57 unreadable, 9 more
// than 301 rows, after which rows 1..301 hold the file, CurrentRow is the
// section and RowCount is 301). The file is closed before anything is thrown
// or returned.
LoadResult LoadFareData(const QString &path, qint16 section, FareTable &table, RouteState &state);

} // namespace DataIo
