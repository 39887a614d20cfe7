#pragma once
// One character printed into the 18 x 18 glyph raster and read back as dots.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <array>

class QPainter;

enum class GlyphFace : quint8 { Gothic, Mincho };

// Everything that decides how a character lands in the raster.
struct GlyphKey {
    QString text;
    GlyphFace face = GlyphFace::Gothic;
    bool bold = false;
    int pixelSize = 19; // 14 pt at 96 dpi
    int top = 0;        // text top inside the raster
    bool operator==(const GlyphKey &) const = default;
};
size_t qHash(const GlyphKey &key, size_t seed = 0);

// Up to 18 x 18 dots: bit i of rows[j] is the dot in column i, row j.
struct GlyphDots {
    static constexpr int Size = 18;
    std::array<quint32, Size> rows{};
    bool dot(int i, int j) const { return (rows[j] >> i) & 1u; }
    int count() const;
    bool operator==(const GlyphDots &) const = default;
};

// Font point size to raster pixels at 96 dpi, rounded as the platform does.
int glyphPixelSize(double points);

// The family name the raster uses for a face (a substituted system name).
QString glyphFamily(GlyphFace face);

// The raster itself: white, the character in black, antialiasing off, the text
// placed from the em box so that faces with different ascents agree.
QImage renderGlyphRaster(const GlyphKey &key);

// Samples the raster: a dot wherever the pixel is exactly black.
GlyphDots sampleGlyph(const GlyphKey &key);

// Dots of each character sampled once. Single-threaded (GUI thread).
class GlyphCache {
public:
    const GlyphDots &dots(const GlyphKey &key);
    bool contains(const GlyphKey &key) const { return m_dots.contains(key); }
    void clear() { m_dots.clear(); }
    qsizetype size() const { return m_dots.size(); }
    static GlyphCache &shared();

    // Samples the characters not yet in the cache when the event loop has
    // nothing else to do, a slice of about a millisecond at a time, so that
    // showing them later costs no sampling. Starts after `delayMs` (to leave
    // a window's first paint alone). Each character waits once however often
    // it occurs, and a later call replaces what an earlier one left waiting
    // (the newest names are the ones shown next), so what waits never grows
    // past the distinct characters of one call.
    void sampleWhenIdle(const QList<GlyphKey> &keys, int delayMs = 0);
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void sampleSlice();

    QHash<GlyphKey, GlyphDots> m_dots;
    QList<GlyphKey> m_waiting;
    QSet<GlyphKey> m_waitingKeys;
    bool m_scheduled = false;
};

// Draws the dots with their cell's top left at (x, y): dot (i, j) is the 2 x 2
// square at (x + 3i, y + 3j).
void paintGlyphDots(QPainter &painter, int x, int y, const GlyphDots &dots, const QColor &colour);
// The same straight into an RGB32 image's pixels (clipped to the image), the
// way the strip draws: a few thousand squares cost no painter calls.
void paintGlyphDots(QImage &image, int x, int y, const GlyphDots &dots, QRgb colour);
