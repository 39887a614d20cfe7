#pragma once
// Fare data as CSV, for the people who prepare it: a header line, then one
// line per stop: stop name, ticket number, then up to 150 fare values
// (missing values are 0). The CSV may be UTF-8 or Shift-JIS.

#include "route/RouteState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace FareCsv {

struct Problem {
    int line = 0; // 1-based line of the CSV, 0 when not tied to a line
    QString text;
};

struct ParseResult {
    QList<FareRow> rows;
    QList<Problem> problems; // empty when the CSV is good
    QString encoding;        // "UTF-8" or "Shift-JIS"
};

// Problems collected before the reading stops.
constexpr qsizetype MaxProblems = 1000;

// Parses CSV bytes. Every problem is collected (up to MaxProblems); rows with
// problems are still returned with what could be read. Reading stops at a
// line longer than a record's cap and at a row past the 32767 a fare data
// file holds, with a problem on that line. A field holds at most CsvReader's
// cap.
ParseResult parse(const QByteArray &bytes);

// The CSV for the rows, UTF-8, LF line ends. Columns run to the last fare
// column that is non-zero in any row (at least one).
QByteArray write(const QList<FareRow> &rows);

// Splits one CSV line into fields ("" quotes, doubled quotes inside).
QStringList splitLine(const QString &line, bool *ok = nullptr);

} // namespace FareCsv
