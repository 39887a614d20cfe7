#pragma once
// What a person preparing fare data wants fixed before a route goes on the
// board, row by row.

#include "route/RouteState.h"

#include <QList>
#include <QString>

struct LintFinding {
    enum class Kind { Problem, Info };
    int row = 0; // 1-based row of the data
    Kind kind = Kind::Problem;
    QString text;
    bool operator==(const LintFinding &) const = default;
};

// The findings for a route's rows, by row. A fare that falls along the route
// for the same ticket (fare cells 1 to 12), a ticket number lower than the
// one before it, an empty name, a name with a character that the stop-name
// face cannot draw or a single-byte character (which shifts the board's
// pairing of bytes) are problems; a -1 marker in a fare cell and a name too
// long to stand still on the strip are reported for information. `badNames` are rows whose
// stored name is not valid Shift-JIS.
QList<LintFinding> lintRows(const QList<FareRow> &rows, const QList<int> &badNames = {});

// True when the stop-name face (with the faces it falls back on) draws the
// character.
bool stopNameFaceDraws(char32_t c);
