#pragma once
// Pictures of a route's names in other languages: the board with a stop's
// name in one language, and a sheet with every stop in each language side
// by side, so a route can be looked over before it is driven.

#include "RenderBoard.h"

#include "route/StopNames.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The board at stop `row` with the strip showing `name` in `lang` as the
// running board shows it (its prefix unless on the first stop).
QImage renderBoardInLanguage(const QList<FareRow> &rows, int row, const QString &routeNumber,
                             const BoardSettings &settings, const QString &lang,
                             const QString &name);

// One line a stop: the board in Japanese, then in each of `langs` (a stop
// without a name in a language shows its Japanese name there), each with
// its caption.
QImage renderLanguageSheet(const QList<FareRow> &rows, const QString &routeNumber,
                           const BoardSettings &settings, const StopNames &names,
                           const QStringList &langs);
