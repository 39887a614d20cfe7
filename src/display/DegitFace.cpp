/*
 * Draws a row of segment digits in two layers: an opaque picture with an unlit "8" in each cell,
 * then the lit characters over it. A Look picks the unlit picture, which Renderer keeps per Look,
 * while the outlines for both layers come from Glyphs, which fits a segment face to the cell once
 * and then remembers each character's path. Both layers place cells by the same cell width, so a
 * lit segment falls exactly on its unlit one. Colours are applied only when painting, so a change
 * of colour reuses the outlines.
 */
#include "display/DegitFace.h"

#include "base/Colour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>

#include <cmath>

namespace Degit {

// The classes are not in order of size: 3 is the smallest cell (11 x 15), then 0, 1 and 2 (19 x
// 29).
Geometry geometry(int degitSize) {
    switch (degitSize) {
    case 1:
        return {17, 26, 24};
    case 2:
        return {19, 29, 27};
    case 3:
        return {11, 15, 14};
    default:
        return {13, 20, 18};
    }
}

CreationRule creationRule(int platformId, int majorVersion) {
    if (platformId == 1 || majorVersion == 4)
        return {false, 1};
    return {true, 0};
}

// Platform 2 with version 10 meets neither test in creationRule, which gives bold and no extra
// spacing.
CreationRule currentCreationRule() {
    // Neither the 9x family nor version 4 exists on the platforms we run on.
    return creationRule(2, 10);
}

QString familyForStyle(int degitStyle) {
    switch (degitStyle) {
    case 1:
        return QStringLiteral("DSEG7 Modern");
    case 2:
        return QStringLiteral("DSEG7 Classic Mini");
    default:
        return QStringLiteral("DSEG7 Classic");
    }
}

bool ensureFaces() {
    // Runs once per process and keeps its result, failure included. The application object must
    // exist by the first call for its own fonts folder to be searched.
    static const bool ok = [] {
        const QStringList wanted{familyForStyle(0), familyForStyle(1), familyForStyle(2)};
        auto missing = [&] {
            const QStringList have = QFontDatabase::families();
            for (const QString &f : wanted)
                if (!have.contains(f))
                    return true;
            return false;
        };
        if (!missing())
            return true;
        QStringList dirs{QStringLiteral("/usr/share/fonts/truetype/dseg")};
        if (QCoreApplication::instance())
            dirs << QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
        for (const QString &d : dirs) {
            const QDir dir(d);
            for (const QString &f : dir.entryList({QStringLiteral("DSEG7*.ttf")}, QDir::Files))
                QFontDatabase::addApplicationFont(dir.filePath(f));
        }
        // Results of the single loads are not looked at; what counts is whether the three families
        // are listed now.
        return !missing();
    }();
    return ok;
}

size_t qHash(const Look &l, size_t seed) {
    return ::qHashMulti(seed, l.keta, l.degitSize, l.degitStyle, l.baseForeColor, l.backColor,
                        l.rule.bold, l.rule.extraSpacing, l.dpr);
}

// A negative count gives width 0, which buildUnlit takes as nothing to draw.
QSize rowSize(int keta, int degitSize) {
    const Geometry g = geometry(degitSize);
    return QSize(qMax(0, keta) * g.cellWidth, g.cellHeight);
}

Glyphs::Glyphs(int degitStyle, int degitSize, CreationRule rule) {
    ensureFaces();
    const Geometry g = geometry(degitSize);
    QFont f(familyForStyle(degitStyle));
    f.setBold(rule.bold);
    f.setPixelSize(100); // outlines are scaled to the cell below
    // Without merging, a character the face lacks is not borrowed from another family, and path()
    // leaves it blank.
    f.setStyleStrategy(QFont::NoFontMerging);
    m_font = QRawFont::fromFont(f);
    if (!m_font.isValid())
        return;
    const auto eight = m_font.glyphIndexesForString(QStringLiteral("8"));
    if (eight.isEmpty() || eight[0] == 0)
        return;
    const qreal advance = m_font.advancesForGlyphIndexes(eight).value(0).x();
    const QRectF ink = m_font.pathForGlyph(eight[0]).boundingRect();
    if (advance <= 0 || ink.height() <= 0)
        return;
    // The ink of an "8" spans the cell height less about 7 % at top and bottom.
    const qreal margin = std::max<qreal>(1.0, std::round(g.cellHeight * 0.07));
    m_sx = (g.cellWidth - rule.extraSpacing) / advance;
    // A 20-pixel cell has 20 * 0.07 = 1.4, so a margin of 1 and ink 18 pixels high; a 29-pixel
    // cell has a margin of 2 and ink of 25.
    m_sy = (g.cellHeight - 2 * margin) / ink.height();
    // ink.top() is measured from the baseline, so this shift brings the scaled top of the "8" to
    // the margin.
    m_dy = margin - ink.top() * m_sy;
}

QPainterPath Glyphs::path(QChar c) const {
    auto it = m_paths.constFind(c);
    if (it != m_paths.constEnd())
        return *it;
    QPainterPath out;
    if (m_font.isValid() && c != QLatin1Char(' ')) {
        const auto idx = m_font.glyphIndexesForString(QString(c));
        if (!idx.isEmpty() && idx[0] != 0) {
            QTransform t;
            // Qt applies the later call first: the outline is scaled, then moved by m_dy, which is
            // already in cell pixels.
            t.translate(0, m_dy);
            t.scale(m_sx, m_sy);
            out = t.map(m_font.pathForGlyph(idx[0]));
        }
    }
    // Empty paths are stored too, so a blank or missing character is looked up in the font only
    // once.
    m_paths.insert(c, out);
    return out;
}

const Glyphs &Renderer::glyphs(int style, int size, CreationRule rule) {
    const int s = (style == 1 || style == 2) ? style : 0;
    const Geometry g = geometry(size);
    // The cell width can stand for the size class because each class has its own width. Unknown
    // styles were folded to 0 above and share its entry.
    const quint64 key = (quint64(s) << 32) | (quint64(g.cellWidth) << 16) |
                        (quint64(rule.bold) << 8) | quint64(rule.extraSpacing & 0xFF);
    QSharedPointer<Glyphs> &slot = m_glyphs[key];
    if (!slot)
        slot.reset(new Glyphs(s, size, rule));
    return *slot;
}

QImage Renderer::buildUnlit(const Look &look) {
    const QSize sz = rowSize(look.keta, look.degitSize);
    QImage img(sz * look.dpr, QImage::Format_RGB32);
    // Set before the painter opens, so that drawing below stays in logical pixels at any ratio.
    img.setDevicePixelRatio(look.dpr);
    img.fill(toQColor(look.backColor));
    if (sz.isEmpty())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(look.baseForeColor));
    const Glyphs &gl = glyphs(look.degitStyle, look.degitSize, look.rule);
    const QPainterPath eight = gl.path(QLatin1Char('8'));
    const int cw = geometry(look.degitSize).cellWidth;
    for (int i = 0; i < look.keta; ++i)
        p.drawPath(eight.translated(i * cw, 0));
    return img;
}

// The reference holds only until the next call, which may overwrite m_scratch or clear or rehash
// m_unlit.
const QImage &Renderer::unlit(const Look &look) {
    if (!m_cacheOn) {
        m_scratch = buildUnlit(look);
        return m_scratch;
    }
    auto it = m_unlit.find(look);
    if (it == m_unlit.end()) {
        if (m_unlit.size() > 64) // colours changed many times: start afresh
            m_unlit.clear();
        it = m_unlit.insert(look, buildUnlit(look));
    }
    return *it;
}

void Renderer::paintLit(QPainter &p, const Look &look, quint32 litColor, const QString &kept) {
    if (kept.isEmpty())
        return;
    const Glyphs &gl = glyphs(look.degitStyle, look.degitSize, look.rule);
    const int cw = geometry(look.degitSize).cellWidth;
    // With keta 4 and "12" kept, first is 2 and the digits land in cells 2 and 3.
    const int first = look.keta - int(kept.size());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(litColor));
    for (int i = 0; i < kept.size(); ++i) {
        const QPainterPath path = gl.path(kept[i]);
        if (!path.isEmpty())
            p.drawPath(path.translated((first + i) * cw, 0));
    }
    p.restore();
}

void Renderer::paint(QPainter &p, const Look &look, quint32 litColor, const QString &kept) {
    p.drawImage(QPointF(0, 0), unlit(look));
    paintLit(p, look, litColor, kept);
}

QImage Renderer::render(const Look &look, quint32 litColor, const QString &kept) {
    // Copied so that the lit digits never reach the kept unlit picture.
    QImage img = unlit(look).copy();
    img.setDevicePixelRatio(look.dpr);
    QPainter p(&img);
    paintLit(p, look, litColor, kept);
    return img;
}

void Renderer::setCacheEnabled(bool on) {
    m_cacheOn = on;
    // Only the unlit pictures are dropped; the glyph outlines do not depend on this switch.
    m_unlit.clear();
}

Renderer &sharedRenderer() {
    static Renderer r;
    return r;
}

} // namespace Degit
