#pragma once
// How a row of segment digits is drawn: geometry by size class, the creation
// rule (bold, extra spacing), the segment faces by style, and a renderer onto
// any QPainter with a cached unlit layer.
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QSharedPointer>
#include <QSize>
#include <QString>

namespace Degit {

// Cell size in pixels and font size in points of a size class; any class other
// than 1, 2 or 3 counts as 0.
struct Geometry {
    int cellWidth;
    int cellHeight;
    int pointSize;
};
Geometry geometry(int degitSize);

// Fixed once when a control is created. Only the Windows 95/98/Me family
// (platform 1) or major version 4 draws thin with one pixel of spacing; every
// other platform, ours included, draws bold with none.
struct CreationRule {
    bool bold;
    int extraSpacing;
    bool operator==(const CreationRule &) const = default;
};
CreationRule creationRule(int platformId, int majorVersion);
CreationRule currentCreationRule();

// Family of the segment face of a style: 1 and 2 name their own, any other
// value the first.
QString familyForStyle(int degitStyle);

// Makes sure the segment faces are known, loading them from the font folders
// when the system does not list them. Returns false when a face is missing.
bool ensureFaces();

// Everything that decides the picture of the unlit layer.
struct Look {
    int keta = 4;
    int degitSize = 0;
    int degitStyle = 0;
    quint32 baseForeColor = 0;
    quint32 backColor = 0;
    CreationRule rule{true, 0};
    qreal dpr = 1.0;
    bool operator==(const Look &) const = default;
};
size_t qHash(const Look &l, size_t seed = 0);

QSize rowSize(int keta, int degitSize);

// One cell's glyph outlines for a face, scaled to fill the cell: the advance
// plus the extra spacing equals the cell width, the "8" fills the cell height
// less a small margin. Characters the face lacks draw nothing.
class Glyphs {
public:
    Glyphs(int degitStyle, int degitSize, CreationRule rule);
    QPainterPath path(QChar c) const;
    bool valid() const { return m_font.isValid(); }

private:
    QRawFont m_font;
    qreal m_sx = 1, m_sy = 1, m_dy = 0;
    mutable QHash<QChar, QPainterPath> m_paths;
};

// Draws rows of cells; keeps glyph outlines and unlit layers between calls.
class Renderer {
public:
    // Kept text drawn right-aligned over the unlit cells, each character in its
    // own cell; a blank shows only the unlit "8".
    void paint(QPainter &p, const Look &look, quint32 litColor, const QString &kept);
    // The full row as an image at the look's device pixel ratio.
    QImage render(const Look &look, quint32 litColor, const QString &kept);
    const QImage &unlit(const Look &look);

    void setCacheEnabled(bool on);
    bool cacheEnabled() const { return m_cacheOn; }

private:
    const Glyphs &glyphs(int style, int size, CreationRule rule);
    QImage buildUnlit(const Look &look);
    void paintLit(QPainter &p, const Look &look, quint32 litColor, const QString &kept);

    bool m_cacheOn = true;
    QHash<quint64, QSharedPointer<Glyphs>> m_glyphs;
    QHash<Look, QImage> m_unlit;
    QImage m_scratch;
};

// One renderer shared by every control of the GUI thread.
Renderer &sharedRenderer();

} // namespace Degit
