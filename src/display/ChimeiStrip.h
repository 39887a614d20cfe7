#pragma once
// The strip's kept image and the drawing of names and the "次は" prefix onto
// it, without any widget: the control shows this image inside its frame.

#include "display/ChimeiLayout.h"
#include "display/GlyphDots.h"

#include <QImage>
#include <QString>

struct ChimeiStyle {
    quint32 backColor = 0x808080; // RGB(128, 128, 128)
    quint32 foreColor = 48895;    // RGB(255, 190, 0)
    qint16 fontMode = 0;
    bool fontBold = false;
    qint16 tsugiwaMode = 0;
    quint32 tsugiwaColor = 7977471; // RGB(255, 185, 121)
    qint16 tsugiwaFontMode = 0;
    bool tsugiwaBold = false;
};

// What the glyph raster carries from one character to the next.
struct GlyphRasterState {
    GlyphFace face = GlyphFace::Gothic;
    int pixelSize = 19; // 14.25 pt at start, 14 pt after the prefix: both 19 px
    int top = 0;
    bool bold = false;
};

class ChimeiStrip {
public:
    static constexpr int Height = 56;
    // The longest name drawn whole: 256 cells (512 bytes of code page 932),
    // a strip of at most 13,932 pixels (with the prefix), about 3 MB of
    // picture. A longer name is drawn up to its 256th cell and the strip ends
    // there: a stop name is a few words, and no file can make the picture
    // grow with it.
    static constexpr int MaxDrawnCells = 256;

    explicit ChimeiStrip(GlyphCache &cache = GlyphCache::shared());

    ChimeiStyle style;
    GlyphRasterState raster;

    const QImage &image() const { return m_image; }
    int width() const { return m_image.width(); }

    // Clears to the background; a new width comes up cleared as well.
    void clear();
    // Takes a line drawn elsewhere (another language's layout) as the kept
    // image, 56 pixels high.
    void setImage(const QImage &image) { m_image = image; }
    void setWidth(int width);

    // One character with its cell's top left at (x, y).
    void drawDot54(int x, int y, const QString &text);
    // "次" at x 0 and "は" at x 54 in the prefix colour.
    void drawTsugiwa();
    // Steps of showing a name after the strip has been cleared: width, prefix
    // and pieces (at most MaxDrawnCells). Returns the layout, which tells
    // whether the name scrolls.
    ChimeiLayout drawName(const QString &name);
    ChimeiLayout drawName(const ChimeiName &name);
    // The name as drawName draws it: cut to MaxDrawnCells.
    static ChimeiName prepare(const QString &name);
    // The glyphs drawName would sample for the name's pieces with the style
    // as it is now (the prefix aside).
    QList<GlyphKey> nameKeys(const QString &name) const;
    GlyphCache &cache() const { return m_cache; }

private:
    void drawPiece(int x, int y, const QString &drawn, GlyphFace face);
    void drawRaster(int x, int y, const QString &text, quint32 colour);

    GlyphCache &m_cache;
    QImage m_image;
};
