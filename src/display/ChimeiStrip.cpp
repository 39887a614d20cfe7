/*
 * Paints a stop name into an image kept between calls. drawName shortens the name, sizes the image
 * from the layout, paints the prefix if there is one, then paints the pieces from left to right.
 * The raster settings are shared state: each piece sets its own face, weight and top but uses the
 * pixel size it finds, so whatever changes that size has to put it back.
 */
#include "display/ChimeiStrip.h"

#include "base/ByteString.h"
#include "base/Colour.h"

ChimeiStrip::ChimeiStrip(GlyphCache &cache)
    : m_cache(cache), m_image(kChimeiFrameWidth, Height, QImage::Format_RGB32) {
    clear();
}

void ChimeiStrip::clear() {
    m_image.fill(toQColor(style.backColor));
}

void ChimeiStrip::setWidth(int width) {
    width = std::max(width, 1);
    // An unchanged width keeps the pixels already there; only a new width brings a freshly filled
    // image.
    if (width == m_image.width())
        return;
    m_image = QImage(width, Height, QImage::Format_RGB32);
    clear();
}

void ChimeiStrip::drawRaster(int x, int y, const QString &text, quint32 colour) {
    const GlyphKey key{text, raster.face, raster.bold, raster.pixelSize, raster.top};
    const GlyphDots &dots = m_cache.dots(key);
    paintGlyphDots(m_image, x, y, dots, toQColor(colour).rgb());
}

void ChimeiStrip::drawDot54(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    // Replacement comes before the face choice: 丨 becomes ー, whose code 0x815B lies below the
    // kanji range, so FontMode 2 prints it in Mincho.
    const QString piece = replaceChimeiPiece(text);
    raster.face = chimeiFace(piece, style.fontMode);
    raster.bold = style.fontBold;
    raster.top = 0;
    drawRaster(x, y, piece, style.foreColor);
}

void ChimeiStrip::drawTsugiwa() {
    raster.pixelSize = glyphPixelSize(14);
    raster.top = 0;
    raster.bold = style.tsugiwaBold;
    if (auto face = tsugiFace(style.tsugiwaFontMode))
        raster.face = *face;
    drawRaster(0, 0, QStringLiteral("次"), style.tsugiwaColor);

    const bool small = style.tsugiwaMode == 1;
    raster.pixelSize = glyphPixelSize(small ? 12 : 14);
    raster.top = small ? 4 : 0;
    if (auto face = waFace(style.tsugiwaFontMode))
        raster.face = *face;
    raster.bold = style.tsugiwaBold;
    drawRaster(kChimeiCell, 0, QStringLiteral("は"), style.tsugiwaColor);

    // Restores the full size after a possibly smaller は, since drawDot54 does not set it and the
    // name would otherwise be drawn small.
    raster.pixelSize = glyphPixelSize(14);
    raster.top = 0;
    raster.bold = false;
}

namespace {
// The part of a name the strip draws: its first MaxDrawnCells cells.
QString drawnPart(const QString &text) {
    const QByteArray bytes = Cp932::encode(text);
    if (bytes.size() > 2 * ChimeiStrip::MaxDrawnCells)
        return Cp932::decode(bytes.left(2 * ChimeiStrip::MaxDrawnCells));
    return text;
}
} // namespace

ChimeiLayout ChimeiStrip::drawName(const QString &text) {
    const QString name = drawnPart(text);
    const ChimeiLayout layout = chimeiLayout(LenB_ASCII(name), style.tsugiwaMode);
    setWidth(layout.stripWidth);
    if (layout.prefix)
        drawTsugiwa();
    const QStringList pieces = chimeiPieces(name);
    for (int k = 0; k < pieces.size(); ++k)
        drawDot54(layout.pieceX(k), 0, pieces[k]);
    return layout;
}

// Builds the keys drawDot54 would look up, without painting. Both must derive them alike, and the
// pixel size is whatever raster holds at the time of the call.
QList<GlyphKey> ChimeiStrip::nameKeys(const QString &name) const {
    QList<GlyphKey> keys;
    for (const QString &text : chimeiPieces(drawnPart(name))) {
        if (text.isEmpty())
            continue;
        const QString piece = replaceChimeiPiece(text);
        keys.append(
            {piece, chimeiFace(piece, style.fontMode), style.fontBold, raster.pixelSize, 0});
    }
    return keys;
}
