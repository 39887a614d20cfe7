/*
 * Paints the fixed artwork of a fare panel in logical pixels: the prefix plate and stop-name
 * window on top, two rows of ticket numbers over unlit digit cells, and a footer line. paint()
 * runs the parts from back to front, and render() does the same into an image of its own.
 * Positions come from PanelLayout and the few edges derived from it below, so the parts stay in
 * line with each other. The small helpers leave their pen, brush and font set on the painter; each
 * part sets what it needs, and the public painting functions save and restore the caller's state.
 * paintPrefixPlate() can later repaint the plate alone with another text.
 */
#include "display/PanelArt.h"

#include "display/PanelLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace PanelArt {
namespace {

using namespace PanelLayout;

const QColor Panel(40, 41, 44);
const QColor PanelEdge(78, 80, 86);
const QColor PanelShadow(22, 22, 24);
const QColor GridLine(96, 98, 104);
const QColor NumberStrip(20, 20, 22);
const QColor CellWell(14, 14, 15);
const QColor CellFace(30, 30, 31);
// Only 28 to 29 levels lighter than CellFace, so that unlit digits show faintly.
const QColor UnlitSegment(58, 58, 60);
const QColor Lettering(236, 236, 236);
const QColor Caption(210, 212, 216);

// The frame around the stop-name window; the grid below shares its right edge.
constexpr QRect StripFrame = Strip.adjusted(-3, -3, 3, 3);
constexpr int GridLeft = 14;
// left() + width() is the true edge; QRect::right() would be one pixel less.
constexpr int GridRight = StripFrame.left() + StripFrame.width();
constexpr int HeaderRight = 88; // the left column with 整理券／運賃
constexpr int UnitLeft = 462;   // the right column with 円

// Column dividers between the cells, halfway across each gap.
constexpr qreal divider(int i) {
    // Reads the next column as well, so i may go only up to Columns - 2. A gap from 100 to 105
    // gives 102.5.
    return (CellX[i] + CellWidth + CellX[i + 1]) / 2.0;
}

QFont face(qreal pixelSize, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    // setPixelSize takes whole pixels, so fractional sizes are rounded.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void text(QPainter &p, const QRectF &box, const QString &s, qreal px, const QColor &colour,
          bool bold = false, Qt::Alignment align = Qt::AlignCenter) {
    p.setFont(face(px, bold));
    p.setPen(colour);
    p.drawText(box, align, s);
}

// Seven segments of one digit cell; every segment unlit.
void unlitEight(QPainter &p, const QRectF &box) {
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal t = h * 0.13;                // segment thickness
    const qreal x0 = box.left() + w * 0.18;  // left edge of the vertical segments
    const qreal x1 = box.right() - w * 0.18; // right edge
    const qreal y0 = box.top() + h * 0.10;
    const qreal y1 = box.bottom() - h * 0.10;
    // x0, x1, y0, ym and y1 serve as centre lines, each segment reaching t / 2 to both sides. In a
    // box 20 high, t is 2.6 and y0 is 2 below the top, so the upper segment starts 0.7 inside the
    // box.
    const qreal ym = (y0 + y1) / 2;
    const qreal g = t * 0.18; // gap between segments
    // A bar with pointed ends on its centre line. The points stop g short of the corners, which
    // leaves a slanted gap to the vertical segments.
    auto horizontal = [&](qreal y) {
        const qreal l = x0 + g, r = x1 - g, hh = t / 2;
        return QPolygonF({QPointF(l, y), QPointF(l + hh, y - hh), QPointF(r - hh, y - hh),
                          QPointF(r, y), QPointF(r - hh, y + hh), QPointF(l + hh, y + hh)});
    };
    auto vertical = [&](qreal x, qreal top, qreal bottom) {
        const qreal tt = top + g, bb = bottom - g, hw = t / 2;
        return QPolygonF({QPointF(x, tt), QPointF(x + hw, tt + hw), QPointF(x + hw, bb - hw),
                          QPointF(x, bb), QPointF(x - hw, bb - hw), QPointF(x - hw, tt + hw)});
    };
    const qreal lx = x0, rx = x1;
    QPainterPath path;
    path.addPolygon(horizontal(y0));
    path.addPolygon(horizontal(ym));
    path.addPolygon(horizontal(y1));
    path.addPolygon(vertical(lx, y0, ym));
    path.addPolygon(vertical(lx, ym, y1));
    path.addPolygon(vertical(rx, y0, ym));
    path.addPolygon(vertical(rx, ym, y1));
    // The polygons are left open, and filling closes each of them. Winding fill would keep an
    // overlap solid, where the default odd-even rule would cut a hole.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path, UnlitSegment);
}

void frame(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge, qreal radius) {
    p.setPen(QPen(edge, 1));
    // The half-pixel inset centres the one-pixel outline on a row of pixels, keeping it sharp and
    // inside r.
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

constexpr qreal PlateLetters = 24; // pixel size of the plate's lettering

void paintTop(QPainter &p) {
    // "次は" plate and the stop-name window, top and bottom edges in line.
    const QRectF plate = prefixPlate();
    frame(p, plate, PanelShadow, PanelEdge, 3);
    text(p, plate, QStringLiteral("次は"), PlateLetters, Lettering, true);
    // StripFrame is 3 pixels larger than Strip on each side, so this much of the frame stays
    // visible round the fill below.
    frame(p, QRectF(StripFrame), PanelShadow, PanelEdge, 3);
    p.fillRect(Strip, QColor(64, 64, 64));
}

void paintRow(QPainter &p, int row) {
    const int top = LabelY[row] - 3;
    // The row has two bands, ticket numbers from top to split and digit cells from split to
    // bottom; the fills and lines below all use these three heights.
    const int split = LabelY[row] + LabelHeight + 1; // between strip and cells
    const int bottom = CellY[row] + CellHeight + 2;

    // Ticket-number strips and cell wells, column by column.
    for (int c = 0; c < Columns; ++c) {
        // Inner columns meet at the dividers, while the first and last stretch to the side
        // columns, so no panel colour shows between them.
        const qreal left = c == 0 ? HeaderRight : divider(c - 1);
        const qreal right = c == Columns - 1 ? UnitLeft : divider(c);
        p.fillRect(QRectF(left, top, right - left, split - top), NumberStrip);
        p.fillRect(QRectF(left, split, right - left, bottom - split), CellWell);
        const QRect cell(CellX[c], CellY[row], CellWidth, CellHeight);
        p.fillRect(cell, CellFace);
        // Three digits share the cell. Dividing by 3.0 keeps the fractions, so together they fill
        // its whole width.
        for (int d = 0; d < 3; ++d)
            unlitEight(p, QRectF(cell.left() + d * CellWidth / 3.0, cell.top(), CellWidth / 3.0,
                                 cell.height()));
    }

    // Left column: 整理券 over 運賃; right column: the unit.
    p.fillRect(QRectF(GridLeft, top, HeaderRight - GridLeft, bottom - top), PanelShadow);
    text(p, QRectF(GridLeft, top, HeaderRight - GridLeft, split - top), QStringLiteral("整理券"),
         13, Caption, true);
    text(p, QRectF(GridLeft, split, HeaderRight - GridLeft, bottom - split),
         QStringLiteral("運　賃"), 16, Lettering, true);
    p.fillRect(QRectF(UnitLeft, top, GridRight - UnitLeft, bottom - top), PanelShadow);
    // The unit stands beside the digit cells only; the band next to the ticket numbers stays
    // empty.
    text(p, QRectF(UnitLeft, split, GridRight - UnitLeft, bottom - split), QStringLiteral("円"), 18,
         Lettering, true);

    // Grid lines.
    p.setPen(QPen(GridLine, 1));
    p.drawLine(QPointF(HeaderRight + 0.5, top), QPointF(HeaderRight + 0.5, bottom));
    p.drawLine(QPointF(UnitLeft - 0.5, top), QPointF(UnitLeft - 0.5, bottom));
    for (int c = 0; c < Columns - 1; ++c)
        p.drawLine(QPointF(divider(c), top), QPointF(divider(c), bottom));
    // Stops at the two side columns, which are not divided between the bands.
    p.drawLine(QPointF(HeaderRight, split - 0.5), QPointF(UnitLeft, split - 0.5));
}

void paintGrid(QPainter &p) {
    // The same offsets as in paintRow for the first and last row, so that the outline closes
    // exactly round both.
    const int top = LabelY[0] - 3;
    const int bottom = CellY[1] + CellHeight + 2;
    for (int row = 0; row < 2; ++row)
        paintRow(p, row);
    p.setPen(QPen(GridLine, 1));
    const qreal between = (CellY[0] + CellHeight + LabelY[1]) / 2.0;
    p.drawLine(QPointF(GridLeft, between), QPointF(GridRight, between));
    // The brush is still the one frame() set in paintTop; without this, drawRect would fill over
    // the finished grid.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(PanelEdge, 1));
    p.drawRect(QRectF(GridLeft + 0.5, top + 0.5, GridRight - GridLeft - 1, bottom - top - 1));
}

void paintFooter(QPainter &p) {
    // Centred in the band under the grid.
    const int top = CellY[1] + CellHeight + 2;
    // The box ends 6 pixels above the lower edge, which keeps the text clear of the panel's
    // outline.
    text(p, QRectF(GridLeft, top, GridRight - GridLeft, ArtHeight - 6 - top),
         QStringLiteral("小児半額（但し端数は10円単位に切り上げ）"), 17, Lettering, true);
}

} // namespace

QSize size() {
    return QSize(ArtWidth, ArtHeight);
}

// Used both for the full artwork and for repainting the plate, so the new plate covers the old one
// exactly. It ends 3 pixels before the window's frame.
QRectF prefixPlate() {
    return QRectF(GridLeft, StripFrame.top(), StripFrame.left() - 3 - GridLeft,
                  StripFrame.height());
}

// Repaints the plate over finished artwork; an empty text leaves it blank. The parameter hides the
// helper text(), so the lettering is drawn directly.
void paintPrefixPlate(QPainter &p, const QString &text, const QString &family) {
    const QRectF plate = prefixPlate();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The panel round the plate's corners, then the plate as paintTop draws it.
    p.fillRect(plate, Panel);
    frame(p, plate, PanelShadow, PanelEdge, 3);
    if (!text.isEmpty()) {
        QFont font = face(PlateLetters, true);
        // The requested family comes first, with the panel's usual ones as fallback for characters
        // it lacks.
        font.setFamilies(QStringList{family} + font.families());
        const qreal room = 2 * PlateLetters; // "次は"
        const qreal width = QFontMetricsF(font).horizontalAdvance(text);
        // Room is 48 pixels: a text 96 wide is squeezed to 0.5, while a shorter one keeps its
        // width and is not stretched.
        const qreal narrow = width > room ? room / width : 1.0;
        // Moving the origin to the centre before scaling makes the text shrink towards the middle
        // of the plate.
        p.translate(plate.center());
        p.scale(narrow, 1.0);
        // The width is divided by the factor to undo the scaling: at 0.5 a plate 60 wide gets a
        // box of 120, which lands as 60 again.
        const QRectF box(-plate.width() / 2 / narrow, -plate.height() / 2, plate.width() / narrow,
                         plate.height());
        p.setFont(font);
        p.setPen(Lettering);
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

void paint(QPainter &p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF all(0, 0, ArtWidth, ArtHeight);
    p.fillRect(all, Panel);
    p.setPen(QPen(PanelEdge, 1));
    p.setBrush(Qt::NoBrush);
    // Inset by 2.5 so that the one-pixel line lies on whole pixels, as in frame().
    p.drawRoundedRect(all.adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
    paintTop(p);
    paintGrid(p);
    paintFooter(p);
    p.restore();
}

QImage render(qreal devicePixelRatio) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so that a fractional ratio loses no edge: 101 logical pixels at 1.25 are 126.25,
    // so 127 real ones.
    QImage image(qCeil(ArtWidth * dpr), qCeil(ArtHeight * dpr), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // A new image has undefined pixels, and after rounding up the artwork may cover the last row
    // and column only in part.
    image.fill(Panel);
    QPainter p(&image);
    paint(p);
    return image;
}

} // namespace PanelArt
