/*
 * Draws one stop's board in layers, each over the last: panel picture, fare cells, ticket-number
 * labels, stop-name strip. renderBoard works out the cell values through RouteRules and passes
 * them to the paint functions, which read their look from the same BoardSettings. renderSheet
 * repeats this for each row and places the boards on a page through BoardSheet.
 */
#include "RenderBoard.h"

#include "base/Colour.h"
#include "base/Fonts.h"
#include "display/BoardLook.h"
#include "display/ChimeiStrip.h"
#include "display/DegitFace.h"
#include "display/DegitText.h"
#include "display/PanelArt.h"
#include "display/PanelLayout.h"
#include "display/mdl418_000.h"
#include "route/RouteRules.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int BoardWidth = BoardLook::Width;
constexpr int BoardHeight = BoardLook::Height;

void paintPicture(QPainter &p, const PanelPicture &picture) {
    // Fills the whole board first, since the new image's pixels are undefined and a user picture
    // may be smaller than the board.
    p.fillRect(QRect(0, 0, BoardWidth, BoardHeight), BoardLook::background());
    if (picture.kind == PanelPicture::Kind::BuiltIn) {
        PanelArt::paint(p);
    } else if (picture.kind == PanelPicture::Kind::Image) {
        QImage image = picture.image;
        // With a ratio of 2 the picture would be drawn at half size; 1 maps each of its pixels to
        // one of the board. The change is made on a copy, so the settings keep theirs.
        image.setDevicePixelRatio(1.0);
        p.drawImage(QPoint(0, 0), image); // unscaled; the board cuts it off
    }
}

// `values` is indexed by cell number, with slot 0 unused, while the styles in the settings start
// at 0; hence k in one and k - 1 in the other.
void paintCells(QPainter &p, const std::array<QVariant, RouteRules::CellCount + 1> &values,
                const BoardSettings &s) {
    const Options &o = s.options;
    const Degit::Look look = BoardLook::fareCellLook(o);
    for (int k = 1; k <= RouteRules::CellCount; ++k) {
        const BoardCellStyle &c = s.cells[static_cast<size_t>(k - 1)];
        // A cell that no write reached keeps the 0 of the lamp test's end.
        const QVariant value = values[static_cast<size_t>(k)].isValid()
                                   ? values[static_cast<size_t>(k)]
                                   : QVariant(qint16(0));
        const QString shown = DegitText::display(value, c.ZeroMode, c.FillZero, c.Shift, look.keta);
        p.save();
        // The renderer draws from the origin, so the origin is moved to the cell, and restored
        // before the next cell is placed.
        p.translate(PanelLayout::cellRect(k).topLeft());
        Degit::sharedRenderer().paint(p, look, o.DigitLitColor, shown);
        p.restore();
    }
}

void paintLabels(QPainter &p, const BoardSettings &s) {
    const Options &o = s.options;
    if (o.AutoTicketNumbers == 0)
        return;
    const SeirikenNumbering n = seirikenNumbering(o.TicketNumberStyle, o.TicketNumberZeroPad);
    p.setPen(toQColor(o.TicketNumberColors[static_cast<size_t>(s.backlight)]));
    for (int k = 1; k <= SeirikenNumbering::LabelCount; ++k) {
        const std::optional<QString> &text = n.texts[static_cast<size_t>(k - 1)];
        // A label without a text is left out, so the panel shows through there.
        if (!text)
            continue;
        // The first label has a font of its own from the numbering style; the others share one.
        QFont font(k == 1 ? n.label1Font : seirikenNumberFont());
        font.setPointSizeF(12);
        p.setFont(font);
        p.drawText(PanelLayout::labelRect(k), Qt::AlignCenter, *text);
    }
}

void paintStrip(QPainter &p, const FareRow &row, bool firstRow, const BoardSettings &s) {
    const Options &o = s.options;
    ChimeiStrip strip;
    ChimeiStyle &style = strip.style;
    style = BoardLook::stripStyle(o);
    // The raster holds its own bold flag, which setting the style does not reach. Both are set
    // before anything is drawn on the strip.
    strip.raster.bold = style.fontBold;
    // The first row of the data stands without the prefix.
    if (firstRow)
        style.tsugiwaMode = 0;
    strip.clear();
    if (!row.StopName.isEmpty())
        strip.drawName(row.StopName);

    const QRect frame = PanelLayout::Strip;
    p.save();
    // The strip image starts one pixel higher than the frame; without the clip its top line would
    // be painted over the panel.
    p.setClipRect(frame);
    p.fillRect(frame, toQColor(style.backColor));
    // The strip sits one pixel above the frame's top, as in the window.
    p.drawImage(QPoint(frame.left(), frame.top() - 1), strip.image());
    p.restore();
}

} // namespace

// `row` must be from 1 to rows.size(), as it is used to index the list; an empty route has no
// board to draw.
QImage renderBoard(const QList<FareRow> &rows, int row, const QString &routeNumber,
                   const BoardSettings &settings) {
    installFontSubstitutions();
    QImage image(BoardWidth, BoardHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintPicture(p, settings.picture);

    RouteState route;
    route.RouteNumber = routeNumber;
    route.Section = 1;
    route.RowCount = static_cast<qint16>(rows.size());
    route.CurrentRow = static_cast<qint16>(row);
    const FareRow &fareRow = rows.at(row - 1);
    const QList<RouteRules::CellWrite> writes = RouteRules::displayWrites(
        fareRow, row, route, settings.options.InfoDigits, settings.lateNight);
    // The writes are first reduced to one final value per cell, so only the end state is painted,
    // not the steps to it.
    paintCells(p, RouteRules::finalCells(writes), settings);
    paintLabels(p, settings);
    paintStrip(p, fareRow, row == 1, settings);
    return image;
}

namespace BoardSheet {

namespace {
constexpr int Gap = 16, Caption = 30;
} // namespace

QImage page(int columns, int lines) {
    installFontSubstitutions();
    // A gap stands before the first board and after each one, so all four edges have a margin. put
    // must use the same sums.
    QImage sheet(Gap + columns * (BoardWidth + Gap), Gap + lines * (BoardHeight + Caption + Gap),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    return sheet;
}

void put(QPainter &p, int column, int line, const QImage &board, const QString &caption) {
    const int x = Gap + column * (BoardWidth + Gap);
    const int y = Gap + line * (BoardHeight + Caption + Gap);
    p.drawImage(QPoint(x, y), board);
    QFont font(QString::fromUtf16(kPGothicFamily));
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(x, y + BoardHeight, BoardWidth, Caption), Qt::AlignLeft | Qt::AlignVCenter,
               caption);
}

} // namespace BoardSheet

QImage renderSheet(const QList<FareRow> &rows, const QString &routeNumber,
                   const BoardSettings &settings, int columns) {
    const int n = static_cast<int>(rows.size());
    // Never more columns than stops, so a short route leaves no blank columns, and never fewer
    // than 1, which keeps the division below valid even for an empty route.
    columns = std::max(1, std::min(columns, n));
    // Rounds up: 9 stops in 4 columns give (9 + 3) / 4 = 3 lines.
    const int lines = (n + columns - 1) / columns;
    QImage sheet = BoardSheet::page(columns, lines);
    QPainter p(&sheet);
    for (int r = 1; r <= n; ++r)
        BoardSheet::put(p, (r - 1) % columns, (r - 1) / columns,
                        renderBoard(rows, r, routeNumber, settings),
                        QString::number(r) + QStringLiteral("  ") + rows[r - 1].StopName);
    return sheet;
}
