// The segments of every digit as a user sees them: each cell of a grabbed
// control is read segment by segment and decoded with the seven-segment
// table, so a picture that lights the wrong segments (or every segment) of a
// character fails, in every style and size.
#include "base/Colour.h"
#include "controls/K_Degit.h"
#include "display/DegitFace.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower
// left), f (upper left), g (middle), as bits 0 to 6.
enum Segment { A, B, C, D, E, F, G, SegmentCount };

struct Pattern {
    QChar c;
    int segments;
};
constexpr int bit(Segment s) {
    return 1 << s;
}
const Pattern kPatterns[] = {
    {u'0', bit(A) | bit(B) | bit(C) | bit(D) | bit(E) | bit(F)},
    {u'1', bit(B) | bit(C)},
    {u'2', bit(A) | bit(B) | bit(G) | bit(E) | bit(D)},
    {u'3', bit(A) | bit(B) | bit(G) | bit(C) | bit(D)},
    {u'4', bit(F) | bit(G) | bit(B) | bit(C)},
    {u'5', bit(A) | bit(F) | bit(G) | bit(C) | bit(D)},
    {u'6', bit(A) | bit(F) | bit(G) | bit(E) | bit(C) | bit(D)},
    {u'7', bit(A) | bit(B) | bit(C) | bit(F)}, // the faces' 7 has its corner segment
    {u'8', 0x7F},
    {u'9', bit(A) | bit(B) | bit(C) | bit(D) | bit(F) | bit(G)},
    {u'-', bit(G)},
    {u' ', 0},
};

QChar decode(int segments) {
    for (const Pattern &p : kPatterns)
        if (p.segments == segments)
            return p.c;
    return u'?';
}

// The pixels that lie wholly inside each segment of one cell, found on the
// unlit "8" drawn white on black: seven separate pieces of ink.
using SegmentPixels = std::array<QList<QPoint>, SegmentCount>;

std::optional<SegmentPixels> segmentsOf(int style, int size) {
    K_Degit d;
    d.setKeta(1);
    d.setDegitStyle(qint16(style));
    d.setDegitSize(qint16(size));
    d.setBackColor(RGB(0, 0, 0));
    d.setBaseForeColor(RGB(255, 255, 255));
    d.setValue(QString());
    const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto inside = [&img](QPoint p) {
        return img.rect().contains(p) && qGreen(img.pixel(p)) >= 230;
    };
    QList<QList<QPoint>> pieces;
    QList<bool> seen(img.width() * img.height(), false);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (seen[y * img.width() + x] || !inside({x, y}))
                continue;
            QList<QPoint> piece, todo{{x, y}};
            seen[y * img.width() + x] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                piece.append(p);
                for (QPoint q :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                    if (inside(q) && !seen[q.y() * img.width() + q.x()]) {
                        seen[q.y() * img.width() + q.x()] = true;
                        todo.append(q);
                    }
            }
            pieces.append(piece);
        }
    if (pieces.size() != SegmentCount)
        return std::nullopt;

    // Wide pieces are a, g and d from the top; tall ones f, b above g and
    // e, c below it, left before right.
    struct Piece {
        QList<QPoint> pixels;
        QPointF centre;
        bool wide;
    };
    QList<Piece> wide, tall;
    for (const QList<QPoint> &p : pieces) {
        QRect box;
        QPointF sum;
        for (QPoint q : p) {
            box |= QRect(q, QSize(1, 1));
            sum += q;
        }
        Piece piece{p, sum / static_cast<qreal>(p.size()), box.width() > box.height()};
        (piece.wide ? wide : tall).append(piece);
    }
    if (wide.size() != 3 || tall.size() != 4)
        return std::nullopt;
    auto byY = [](const Piece &l, const Piece &r) { return l.centre.y() < r.centre.y(); };
    auto byX = [](const Piece &l, const Piece &r) { return l.centre.x() < r.centre.x(); };
    std::sort(wide.begin(), wide.end(), byY);
    std::sort(tall.begin(), tall.end(), byY);
    std::sort(tall.begin(), tall.begin() + 2, byX);
    std::sort(tall.begin() + 2, tall.end(), byX);
    if (tall[1].centre.y() > wide[1].centre.y() || tall[2].centre.y() < wide[1].centre.y())
        return std::nullopt;
    SegmentPixels out;
    out[A] = wide[0].pixels;
    out[G] = wide[1].pixels;
    out[D] = wide[2].pixels;
    out[F] = tall[0].pixels;
    out[B] = tall[1].pixels;
    out[E] = tall[2].pixels;
    out[C] = tall[3].pixels;
    return out;
}

int distance(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// What each cell of the control shows, read segment by segment: a segment is
// lit when all its pixels show the lit colour and unlit when all show the
// unlit one; anything else reads as "?".
QString read(K_Degit &d, const SegmentPixels &segments) {
    const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb lit = toQColor(d.DegitForeColor()).rgb();
    const QRgb unlit = toQColor(d.BaseForeColor()).rgb();
    const int cw = Degit::geometry(d.DegitSize()).cellWidth;
    QString out;
    for (int cell = 0; cell < d.Keta(); ++cell) {
        int shown = 0;
        bool clear = true;
        for (int s = 0; s < SegmentCount; ++s) {
            int litPixels = 0;
            for (QPoint p : segments[size_t(s)]) {
                const QRgb c = img.pixel(p + QPoint(cell * cw, 0));
                litPixels += distance(c, lit) < distance(c, unlit);
            }
            if (litPixels == segments[size_t(s)].size())
                shown |= 1 << s;
            else if (litPixels != 0)
                clear = false;
        }
        out += clear ? decode(shown) : QChar(u'?');
    }
    return out;
}

} // namespace

class TestDegitSegments : public QObject {
    Q_OBJECT
private slots:
    void everyDigitsSegments_data();
    void everyDigitsSegments();
    void fareCellRightAligned();
};

void TestDegitSegments::everyDigitsSegments_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("size");
    for (int style = 0; style < 3; ++style)
        for (int size = 0; size < 4; ++size)
            QTest::addRow("style %d size %d", style, size) << style << size;
}

void TestDegitSegments::everyDigitsSegments() {
    QFETCH(int, style);
    QFETCH(int, size);
    const std::optional<SegmentPixels> segments = segmentsOf(style, size);
    QVERIFY2(segments, "the unlit 8 is not seven separate segments");
    K_Degit d;
    d.setKeta(12);
    d.setDegitStyle(qint16(style));
    d.setDegitSize(qint16(size));
    d.setValue(QStringLiteral("1234567890-"));
    QCOMPARE(read(d, *segments), QStringLiteral(" 1234567890-"));
    d.ResetDegit(true);
    QCOMPARE(read(d, *segments), QString(12, u'8'));
    d.ResetDegit(false);
    QCOMPARE(read(d, *segments), QString(12, u' '));
}

void TestDegitSegments::fareCellRightAligned() {
    // A fare cell of the board: three cells, the digits on the right, a
    // fourth digit cut off at the left; Shift leaves cells unlit on the right.
    const std::optional<SegmentPixels> segments = segmentsOf(1, 2);
    QVERIFY(segments);
    K_Degit d;
    d.setKeta(3);
    d.setDegitSize(2);
    d.setDegitStyle(1);
    d.setValue(QVariant::fromValue<qint16>(70));
    QCOMPARE(read(d, *segments), QStringLiteral(" 70"));
    d.setValue(QVariant::fromValue<qint16>(1250));
    QCOMPARE(read(d, *segments), QStringLiteral("250"));
    d.setShift(1);
    d.setFillZero(2);
    d.setValue(QVariant::fromValue<qint16>(5));
    QCOMPARE(read(d, *segments), QStringLiteral("05 "));
}

QTEST_MAIN(TestDegitSegments)
#include "tst_degitsegments.moc"
