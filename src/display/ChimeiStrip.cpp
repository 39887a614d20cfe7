#include "display/ChimeiStrip.h"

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
    const QString piece = replaceChimeiPiece(text);
    drawPiece(x, y, piece, chimeiFace(piece, style.fontMode));
}

void ChimeiStrip::drawPiece(int x, int y, const QString &drawn, GlyphFace face) {
    raster.face = face;
    raster.bold = style.fontBold;
    raster.top = 0;
    drawRaster(x, y, drawn, style.foreColor);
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

    raster.pixelSize = glyphPixelSize(14);
    raster.top = 0;
    raster.bold = false;
}

ChimeiName ChimeiStrip::prepare(const QString &name) {
    return prepareChimeiName(name, 2 * MaxDrawnCells);
}

ChimeiLayout ChimeiStrip::drawName(const QString &text) {
    return drawName(prepare(text));
}

ChimeiLayout ChimeiStrip::drawName(const ChimeiName &name) {
    const ChimeiLayout layout =
        chimeiLayout(static_cast<int>(name.bytes.size()), style.tsugiwaMode);
    setWidth(layout.stripWidth);
    if (layout.prefix)
        drawTsugiwa();
    for (int k = 0; k < name.pieces.size(); ++k) {
        const ChimeiPiece &piece = name.pieces[k];
        drawPiece(layout.pieceX(k), 0, piece.drawn, chimeiFaceOfCode(piece.code, style.fontMode));
    }
    return layout;
}

QList<GlyphKey> ChimeiStrip::nameKeys(const QString &name) const {
    QList<GlyphKey> keys;
    for (const ChimeiPiece &piece : prepare(name).pieces)
        keys.append({piece.drawn, chimeiFaceOfCode(piece.code, style.fontMode), style.fontBold,
                     raster.pixelSize, 0});
    return keys;
}
