#include "display/GlyphDots.h"

#include "base/Fonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QTimer>

#include <bit>
#include <cmath>

namespace {
// Japanese faces design their glyphs in an em box whose baseline lies 0.88 em
// below its top; the fonts' own ascents differ (IPA 17 px, Noto 22 px at 19 px).
// The baseline is taken on the whole pixel above (16 at 19 px, as the system
// Gothic places it): rounded to the nearest, 17, the bottom row of many kanji (別, 競,
// 央 ...) would fall below the 18-row raster and be lost.
constexpr double kEmBaseline = 0.88;
} // namespace

size_t qHash(const GlyphKey &key, size_t seed) {
    return qHashMulti(seed, key.text, static_cast<int>(key.face), key.bold, key.pixelSize, key.top);
}

int GlyphDots::count() const {
    int n = 0;
    for (quint32 row : rows)
        n += std::popcount(row);
    return n;
}

int glyphPixelSize(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QString glyphFamily(GlyphFace face) {
    return QString::fromUtf16(face == GlyphFace::Mincho ? kMinchoFamily : kGothicFamily);
}

QImage renderGlyphRaster(const GlyphKey &key) {
    QImage raster(GlyphDots::Size, GlyphDots::Size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    if (key.text.isEmpty())
        return raster;
    QFont font(installedFamily(glyphFamily(key.face)));
    font.setPixelSize(key.pixelSize);
    font.setBold(key.bold);
    font.setStyleStrategy(QFont::NoAntialias);
    QPainter p(&raster);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::black);
    const double baseline = key.top + std::floor(kEmBaseline * key.pixelSize);
    p.drawText(QPointF(0, baseline), key.text);
    return raster;
}

GlyphDots sampleGlyph(const GlyphKey &key) {
    GlyphDots dots;
    if (key.text.isEmpty())
        return dots;
    const QImage raster = renderGlyphRaster(key);
    for (int j = 0; j < GlyphDots::Size; ++j) {
        const auto *line = reinterpret_cast<const QRgb *>(raster.constScanLine(j));
        for (int i = 0; i < GlyphDots::Size; ++i)
            if ((line[i] & 0xFFFFFFu) == 0)
                dots.rows[j] |= 1u << i;
    }
    return dots;
}

const GlyphDots &GlyphCache::dots(const GlyphKey &key) {
    auto it = m_dots.constFind(key);
    if (it == m_dots.constEnd())
        it = m_dots.insert(key, sampleGlyph(key));
    return *it;
}

void GlyphCache::sampleWhenIdle(const QList<GlyphKey> &keys, int delayMs) {
    // Assigned, not cleared: a cleared list keeps its capacity.
    m_waiting = {};
    m_waitingKeys = {};
    for (const GlyphKey &key : keys) {
        if (key.text.isEmpty() || m_dots.contains(key) || m_waitingKeys.contains(key))
            continue;
        m_waitingKeys.insert(key);
        m_waiting.append(key);
    }
    if (m_waiting.isEmpty() || m_scheduled || !QCoreApplication::instance())
        return;
    m_scheduled = true;
    QTimer::singleShot(delayMs, QCoreApplication::instance(), [this] { sampleSlice(); });
}

void GlyphCache::sampleSlice() {
    m_scheduled = false;
    QElapsedTimer slice;
    slice.start();
    while (!m_waiting.isEmpty() && slice.nsecsElapsed() < 1'000'000) {
        const GlyphKey key = m_waiting.takeFirst();
        m_waitingKeys.remove(key);
        dots(key);
    }
    if (m_waiting.isEmpty()) {
        m_waiting = {};
        m_waitingKeys = {};
        return;
    }
    // A zero timer fires once the events waiting now have been handled.
    m_scheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { sampleSlice(); });
}

GlyphCache &GlyphCache::shared() {
    static GlyphCache cache;
    return cache;
}

void paintGlyphDots(QPainter &painter, int x, int y, const GlyphDots &dots, const QColor &colour) {
    for (int j = 0; j < GlyphDots::Size; ++j) {
        const quint32 row = dots.rows[j];
        for (int i = 0; row >> i; ++i)
            if ((row >> i) & 1u)
                painter.fillRect(QRect(x + 3 * i, y + 3 * j, 2, 2), colour);
    }
}

void paintGlyphDots(QImage &image, int x, int y, const GlyphDots &dots, QRgb colour) {
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const QRgb pixel = 0xFF000000u | colour;
    const int w = image.width(), h = image.height();
    for (int j = 0; j < GlyphDots::Size; ++j) {
        const quint32 row = dots.rows[j];
        for (int dy = 0; row && dy < 2; ++dy) {
            const int py = y + 3 * j + dy;
            if (py < 0 || py >= h)
                continue;
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
            for (int i = 0; row >> i; ++i) {
                if (!((row >> i) & 1u))
                    continue;
                for (int px = x + 3 * i; px < x + 3 * i + 2; ++px)
                    if (px >= 0 && px < w)
                        line[px] = pixel;
            }
        }
    }
}
