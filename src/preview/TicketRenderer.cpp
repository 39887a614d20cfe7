/*
 * Turns the elements of a ticket plug-in into painter calls: draw() walks them in order, skips
 * those meant for other companies and fills in each text from the stop's fields. Texts go through
 * one TextLayouts made for the call, which keeps finished layouts and measured widths until the
 * ticket is done. Vertical text is cut into characters that share the same cache, and bar codes
 * come back from zint as rectangles to fill. TextLayouts takes the face from the painter, so the
 * font must be set there before a text is drawn.
 */
#include "preview/TicketRenderer.h"

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPainter>
#include <QTextLayout>

#include <zint.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

int zintSymbology(BarcodeSymbology s) {
    switch (s) {
    case BarcodeSymbology::Nw7:
        return BARCODE_CODABAR;
    case BarcodeSymbology::Itf:
        return BARCODE_C25INTER;
    case BarcodeSymbology::Code39:
        return BARCODE_CODE39;
    case BarcodeSymbology::Code128:
        return BARCODE_CODE128;
    case BarcodeSymbology::Qr:
        return BARCODE_QRCODE;
    }
    return BARCODE_CODABAR;
}

bool drawnFor(const TicketElement &e, qint16 company) {
    return e.companies.isEmpty() || e.companies.contains(company);
}

// Marks that lie along the line: turned a quarter for a vertical text.
bool turnedWhenVertical(char32_t c) {
    static constexpr char16_t Turned[] =
        u"ー－―—‐-~～〜…‥()（）「」『』[]［］【】〈〉《》<>＜＞=＝→←";
    // The literal ends with a terminating zero; without the test for it a character of value 0
    // would count as turned.
    for (const char16_t t : Turned)
        if (t && c == t)
            return true;
    return false;
}

// The texts of one ticket laid out once each: an element that repeats a text
// in the same face, box and alignment (two hundred copies of the stop name)
// draws the glyphs laid out for the first. Laid out and drawn as
// QPainter::drawText(box, flags, text) lays out and draws one line, pixel for
// pixel; a text it would treat otherwise (length variants, right-to-left
// characters) is drawn by it.
class TextLayouts {
public:
    TextLayouts(bool reuse, TicketRenderer::DrawCounts *counts)
        : m_reuse(reuse), m_counts(counts) {}

    void draw(QPainter &p, const QRectF &box, int flags, const QString &text) {
        if (!m_reuse || !drawnAsOneLayout(text)) {
            p.drawText(box, flags, text);
            count(&TicketRenderer::DrawCounts::drawnDirectly);
            return;
        }
        // Points into a vector that the next find() for the same text may grow, so it has to be
        // used before another lookup.
        const Laid &laid = find(p, box, flags, text);
        if (laid.layout->lineCount() == 0)
            return;
        const bool clip = !(flags & Qt::TextDontClip) && !box.contains(laid.bounds);
        if (clip) {
            p.save();
            p.setClipRect(box, Qt::IntersectClip);
        }
        for (int i = 0; i < laid.layout->lineCount(); ++i) {
            const QTextLine line = laid.layout->lineAt(i);
            // The layout is flush left, so each line is aligned here: in a box 200 wide an advance
            // of 140 starts at 60 on the right or at 30 centred.
            qreal x = 0;
            if (flags & Qt::AlignRight)
                x = box.width() - line.horizontalAdvance();
            else if (flags & Qt::AlignHCenter)
                x = (box.width() - line.horizontalAdvance()) / 2;
            // The line adds its own position in the layout to this point. Its colour comes from
            // the painter's pen at this moment, so the pen is no part of the cache key.
            line.draw(&p, QPointF(box.x() + x, box.y() + laid.top));
        }
        if (clip)
            p.restore();
    }

    // QFontMetrics(font).horizontalAdvance(text), measured once a ticket.
    int advance(const QFont &font, const QString &text) {
        if (!m_reuse)
            return QFontMetrics(font).horizontalAdvance(text);
        std::vector<std::pair<QFont, int>> &same = m_advances[text];
        for (const auto &[f, a] : same)
            if (f == font)
                return a;
        same.emplace_back(font, QFontMetrics(font).horizontalAdvance(text));
        return same.back().second;
    }

private:
    // Font, box and flags are the key compared in find(), the rest is the result. The layout is
    // held by pointer and stays put when the vector around it grows.
    struct Laid {
        QFont font;
        QRectF box;
        int flags;
        std::unique_ptr<QTextLayout> layout;
        qreal top;     // of the first line in the box
        QRectF bounds; // of the lines, in the painter's coordinates
    };

    // Every character of text is drawn as one run of one layout: tabs, line
    // feeds and returns as spaces, no length variants, left to right.
    static bool drawnAsOneLayout(const QString &text) {
        for (const QChar c : text) {
            // Separates length variants: QPainter::drawText picks one of them, where a single
            // layout would draw them all.
            if (c.unicode() == 0x9c)
                return false;
            switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
            case QChar::DirAN:
                return false;
            default:
                break;
            }
        }
        return true;
    }

    void count(int TicketRenderer::DrawCounts::*field) {
        if (m_counts)
            ++(m_counts->*field);
    }

    const Laid &find(QPainter &p, const QRectF &box, int flags, const QString &text) {
        std::vector<Laid> &same = m_laid[text];
        const QFont &font = p.font();
        // The box is compared with its position, as bounds is in the painter's coordinates. Device
        // and layout direction are not compared, so one TextLayouts must serve one painter whose
        // direction stays the same.
        for (const Laid &l : same)
            if (l.flags == flags && l.box == box && l.font == font) {
                count(&TicketRenderer::DrawCounts::reused);
                return l;
            }
        count(&TicketRenderer::DrawCounts::laidOut);
        QString line = text;
        for (QChar &c : line)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        auto layout = std::make_unique<QTextLayout>(line, font, p.device());
        QTextOption option;
        option.setTextDirection(p.layoutDirection());
        // Right and centre are left to draw(): within the huge line width set below they would
        // push the text far out of the box.
        option.setAlignment(flags & Qt::AlignJustify ? Qt::AlignJustify : Qt::AlignLeft);
        layout->setTextOption(option);
        // Keeps the shaped glyphs after endLayout(), so drawing the layout again does not shape
        // the text again.
        layout->setCacheEnabled(true);
        qreal height = 0;
        qreal width = 0;
        if (!line.isEmpty()) {
            const qreal leading = QFontMetricsF(font, p.device()).leading();
            height = -leading;
            layout->beginLayout();
            for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
                l.setLineWidth(0x01000000);
                height = std::ceil(height + leading);
                l.setPosition(QPointF(0, height));
                height += l.height();
                width = qMax(width, l.naturalTextWidth());
                if (!(flags & Qt::TextDontClip) && height >= box.height())
                    break;
            }
            layout->endLayout();
        }
        qreal top = 0;
        qreal left = 0;
        if (flags & Qt::AlignBottom)
            top = box.height() - height;
        else if (flags & Qt::AlignVCenter)
            top = (box.height() - height) / 2;
        if (flags & Qt::AlignRight)
            left = box.width() - width;
        else if (flags & Qt::AlignHCenter)
            left = (box.width() - width) / 2;
        same.push_back({font, box, flags, std::move(layout), top,
                        QRectF(box.x() + left, box.y() + top, width, height)});
        return same.back();
    }

    bool m_reuse;
    TicketRenderer::DrawCounts *m_counts;
    struct Hash {
        size_t operator()(const QString &s) const { return qHash(s); }
    };
    std::unordered_map<QString, std::vector<Laid>, Hash> m_laid;
    std::unordered_map<QString, std::vector<std::pair<QFont, int>>, Hash> m_advances;
};

// One character under the other, from the top of the box (valign moves the
// column, align places it across the box); fit squeezes the column to the
// box's height.
void drawVertical(QPainter &p, const TicketElement &e, const QFont &font, const QString &text,
                  TextLayouts &layouts) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, n);
        i += n;
    }
    if (characters.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int pitch = metrics.height();
    // At least as wide as a line is high, since a mark turned a quarter lies with its height
    // across the column.
    int columnWidth = 0;
    for (const QString &c : characters)
        columnWidth = qMax(columnWidth, qMax(layouts.advance(font, c), pitch));
    const auto count = static_cast<qreal>(characters.size());
    qreal scale = 1;
    const qreal length = pitch * count;
    // Six characters of pitch 20 need 120; a box 90 high gives scale 0.75 and cells of 15. A
    // column that already fits is not stretched.
    if (e.fit && e.rect.height() > 0 && length > e.rect.height())
        scale = e.rect.height() / length;
    const qreal cell = pitch * scale;
    const QRectF box(e.rect);
    qreal x = box.left();
    if (e.align & Qt::AlignHCenter)
        x = box.center().x() - columnWidth / 2.0;
    else if (e.align & Qt::AlignRight)
        x = box.right() - columnWidth;
    qreal y = box.top();
    if (e.align & Qt::AlignVCenter)
        y = box.center().y() - cell * count / 2.0;
    else if (e.align & Qt::AlignBottom)
        y = box.bottom() - cell * count;
    const QTransform column = p.transform();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        // Qt applies the last call first: a mark is turned about its own centre, then squeezed
        // down the column, then moved to its cell. Turning after the squeeze would squeeze turned
        // marks across the column instead. With cells of 15 the centres lie 7.5, 22.5 and 37.5
        // below y.
        QTransform t = column;
        t.translate(x + columnWidth / 2.0, y + cell * (static_cast<qreal>(i) + 0.5));
        t.scale(1, scale);
        if (turnedWhenVertical(characters.at(i).toUcs4().value(0)))
            t.rotate(90);
        p.setTransform(t);
        // Centred on the origin, the box is equal for cells of one size, so a repeated character
        // finds its layout whatever its place.
        layouts.draw(p, QRectF(-columnWidth / 2.0, -pitch / 2.0, columnWidth, pitch),
                     Qt::AlignCenter | Qt::TextSingleLine, characters.at(i));
    }
    p.setTransform(column);
}

void drawText(QPainter &p, const TicketElement &e, const QString &text, TextLayouts &layouts) {
    QFont font(e.font);
    font.setPixelSize(e.pixelSize);
    font.setBold(e.bold);
    p.setPen(e.colour);
    if (e.vertical) {
        p.setFont(font);
        drawVertical(p, e, font, text, layouts);
        return;
    }
    if (e.fit && e.rect.width() > 0) {
        // Long stop names get a narrower face, as a ticket printer squeezes them.
        const int advance = layouts.advance(font, text);
        // Whole per cent, rounded down: width 180 for an advance of 250 gives a stretch of 72. The
        // floor of 1 matters, as Qt reads 0 as any stretch.
        if (advance > e.rect.width())
            font.setStretch(qMax(1, 100 * e.rect.width() / advance));
    }
    p.setFont(font);
    layouts.draw(p, QRectF(e.rect), static_cast<int>(e.align) | Qt::TextSingleLine, text);
}

void drawBarcode(QPainter &p, const TicketElement &e, const QString &data) {
    // Only the top left of e.rect counts; the size follows from data, module and barHeight.
    const QList<QRectF> bars =
        TicketRenderer::barcodeBars(e.symbology, data, e.module, e.barHeight, e.checkDigit);
    for (const QRectF &bar : bars)
        p.fillRect(bar.translated(e.rect.topLeft()), e.colour);
}

} // namespace

namespace TicketRenderer {

QString drawnText(const TicketElement &e, const QString &expanded) {
    if (!e.fullWidth)
        return expanded;
    QString text = expanded;
    // A digit keeps its distance from zero in both forms, so 7 becomes ７; everything else passes
    // unchanged.
    for (QChar &c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(c.unicode() - u'0' + u'０');
    return text;
}

QList<QRectF> barcodeBars(BarcodeSymbology symbology, const QString &data, int module, int height,
                          bool checkDigit) {
    QList<QRectF> bars;
    // module divides below, so 0 must not get past here.
    if (data.isEmpty() || module < 1)
        return bars;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!symbol)
        return bars;
    symbol->symbology = zintSymbology(symbology);
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    // Vector output measures in pixels of 2 * scale per module.
    symbol->scale = static_cast<float>(module) / 2.0f;
    // zint takes the height in modules: module 3 and height 90 give scale 1.5 and 30 modules,
    // hence 30 * 2 * 1.5 = 90 pixels.
    symbol->height = static_cast<float>(height) / static_cast<float>(module);
    symbol->input_mode = UNICODE_MODE;
    // The check digit as zint adds it: NW-7 modulo 16 over every character
    // with the start and stop, before the stop; ITF modulo 10 (weights 3 and
    // 1), a leading 0 first when the digits and the check would be odd.
    if (checkDigit && (symbology == BarcodeSymbology::Nw7 || symbology == BarcodeSymbology::Itf))
        symbol->option_2 = 1;
    const QByteArray bytes = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<int>(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, with which a symbol is still made.
    if (result >= ZINT_ERROR || !symbol->vector)
        return bars;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        bars << QRectF(r->x, r->y, r->width, r->height);
    return bars;
}

void draw(QPainter &p, const TicketPlugin &plugin, const TicketFields &fields, DrawCounts *counts,
          bool layOutOnce) {
    TextLayouts layouts(layOutOnce, counts);
    p.save();
    // List order is paint order: a later element covers an earlier one where they overlap.
    for (const TicketElement &e : plugin.elements) {
        if (!drawnFor(e, fields.company))
            continue;
        switch (e.kind) {
        case TicketElement::Kind::Text:
            drawText(p, e, drawnText(e, e.text.expand(fields, plugin)), layouts);
            break;
        case TicketElement::Kind::Line: {
            // Flat caps end the stroke at p1 and p2; Qt's default square cap would lengthen a
            // thick line by half its width at both ends.
            QPen pen(e.colour, e.lineWidth, e.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(e.p1, e.p2);
            break;
        }
        case TicketElement::Kind::Box:
            if (e.fill)
                p.fillRect(e.rect, *e.fill);
            if (e.lineWidth > 0) {
                // The outline lies inside the box, pixel for pixel.
                const QRect r = e.rect;
                const int w = qMin(e.lineWidth, qMin(r.width(), r.height()));
                p.fillRect(QRect(r.left(), r.top(), r.width(), w), e.colour);
                // QRect::bottom() is the last row inside, top + height - 1, hence the + 1: top 10,
                // height 5 and w 2 give bottom 14 and a strip on rows 13 and 14. The right side
                // works alike.
                p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), e.colour);
                p.fillRect(QRect(r.left(), r.top(), w, r.height()), e.colour);
                p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), e.colour);
            }
            break;
        case TicketElement::Kind::Image:
            p.drawImage(e.rect, e.image);
            break;
        case TicketElement::Kind::Barcode:
            drawBarcode(p, e, e.text.expand(fields, plugin));
            break;
        }
    }
    p.restore();
}

} // namespace TicketRenderer
