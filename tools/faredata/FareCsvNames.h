#pragma once
// Names in other languages as extra columns of a fare CSV: a header field
// `name_<language tag>` (name_en, name_zh-Hans, name_ko, ...) anywhere in
// the header makes that column the stop's name in the language. The columns
// are taken out before the fares are read, and `dump` puts them back right
// after the Japanese name.

#include "FareCsv.h"

#include "route/StopNames.h"

#include <QByteArray>
#include <QList>

namespace FareCsvNames {

struct Split {
    QByteArray fareCsv; // the CSV without the name columns (the bytes as given when none)
    bool hasNames = false;
    StopNames names; // row r is the r-th stop line
    QList<FareCsv::Problem> problems;
};

// Takes the name columns out of a fare CSV (UTF-8 or Shift-JIS); lines keep
// their numbers.
Split split(const QByteArray &csv);

// The fare CSV written by FareCsv::write with a name column per language
// of `names` after the stop name.
QByteArray withNames(const QByteArray &fareCsv, const StopNames &names);

// Beside a fare file "<dir>/<stem>.hy3": "<dir>/<stem>names.csv".
QString namesPathBeside(const QString &fareFile);

} // namespace FareCsvNames
