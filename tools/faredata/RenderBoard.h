#pragma once
// The board drawn without a window, by the renderers the board window uses:
// the panel artwork, the twelve fare cells, the ticket-number labels and the
// stop-name strip, as a reset and the display update would leave them for
// one stop of a route.

#include "display/PanelPicture.h"
#include "model/Options.h"
#include "route/RouteState.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>

class QPainter;

// How one fare cell shows its value (the per-cell digit settings).
struct BoardCellStyle {
    qint16 ZeroMode = 0;
    qint16 Shift = 0;
    qint16 FillZero = 0;
};

// What the board is drawn with; by default the options of a first start.
struct BoardSettings {
    Options options = Options::defaults(QDate::currentDate());
    std::array<BoardCellStyle, 12> cells{}; // fare cells 1..12
    qint16 backlight = 0;                   // OFF, ON1, ON2
    bool lateNight = false;
    // The panel picture of the backlight state; the built-in one unless a
    // user picture is chosen and can be read.
    PanelPicture picture = PanelPicture::builtIn();
};

// The board after a reset of `routeNumber` on section 1 and stepping to
// `row` (1-based). A stop name too long to stand is drawn as its line
// starts, from the strip's left edge.
QImage renderBoard(const QList<FareRow> &rows, int row, const QString &routeNumber,
                   const BoardSettings &settings);

// A sheet of boards: a white page with boards in a grid, a caption line
// under each.
namespace BoardSheet {
// The page for `columns` x `lines` boards.
QImage page(int columns, int lines);
// Draws the board at `column`, `line` (from 0) and its caption under it.
void put(QPainter &p, int column, int line, const QImage &board, const QString &caption);
} // namespace BoardSheet

// Every stop of the route, boards in a grid of `columns`, each with its row
// number and stop name under it.
QImage renderSheet(const QList<FareRow> &rows, const QString &routeNumber,
                   const BoardSettings &settings, int columns = 4);
