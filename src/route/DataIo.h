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

namespace DataIo {

// Bytes of one row without its name.
constexpr int RowFixedBytes = 2 + 2 + 2 * FareRow::FareCount;

// The messages of a refused load, shown in a box with the application's title.
QString noRowsMessage();
QString sectionTooLargeMessage();

// <folder><route stem>.hy3 (see Paths::routeFilePath).
QString FareDataPath(const QString &folder, const QString &routeNumber);

// Reading from an open device. Every length is checked against what is
// left; a short device throws error 62 (input past end of file).
qint16 readRowCount(QIODevice &device);
QList<FareRow> readRows(QIODevice &device, int count);

// The encoded file for the given rows. Throws error 6 when there are more
// rows than an int16 holds or a name is longer than 65535 bytes.
QByteArray encodeFareFile(const QList<FareRow> &rows);

enum class LoadResult { Accepted, RefusedNoRows, RefusedSection };

// The load step of a reset: probe, row count, the two refusals, the rows.
// Accepted fills the table and sets CurrentRow; a refusal or a failure
// before every row has been read changes only RowCount. Failures throw AppError (53 missing file,
// 76 missing folder, 75 not openable, 6 row count -32768, 62 file cut short, 9 more than 301 rows,
// after which rows 1..301 hold the file, CurrentRow is the section and RowCount is 301). The file
// is closed before anything is thrown or returned.
LoadResult LoadFareData(const QString &path, qint16 section, FareTable &table, RouteState &state);

} // namespace DataIo
