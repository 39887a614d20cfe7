#pragma once
// A route's fare data for the commands that look at it: a fare data file, or
// the CSV it is built from (by its extension).

#include "route/RouteState.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FareInput {
    QList<FareRow> rows;
    bool csv = false;
    QList<int> badNames; // rows whose stored name is not valid Shift-JIS (fare files)
};

// Reads the file; on failure returns false with the messages, each
// "path[:line]: text", in *errors.
bool readFareInput(const QString &path, FareInput *input, QStringList *errors);

// The route number a file's name stands for ("7" for 7.hy3 or 7.csv).
QString routeNumberOf(const QString &path);
