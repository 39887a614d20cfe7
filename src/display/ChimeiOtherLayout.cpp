#include "display/ChimeiOtherLayout.h"

#include "base/Fonts.h"
#include "display/ChimeiLayout.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kGapHalves = 2;        // between prefix and name
constexpr double kEmBaseline = 0.88; // as the Japanese glyphs
constexpr int kPixelSize = 19;       // 14 pt

// How a family's glyphs go into the 18 x 18 raster. The board's faces at
// 19 pixels, from the em box as the Japanese glyphs. Noto CJK draws its
// ideographs and syllables out to the em box's edges: from the same place
// they would fill all 18 rows and more, and the strip, a pixel above its
// frame, shows only the lower half of the top row. Its glyphs are drawn
// smaller, with the em box's top on row 1, so that their ink lies on rows 1
// to 17: 17 rows at 17 pixels for Sans, 16 pixels for Serif, whose strokes
// reach a row further.
struct Placement {
    int pixelSize = kPixelSize;
    int baseline = 16; // floor(0.88 * 19)
};

Placement placementOf(const QString &family) {
    auto emTopOnRow1 = [](int px) { return Placement{px, 1 + qRound(kEmBaseline * px)}; };
    if (family.startsWith(QLatin1String("Noto Sans CJK")))
        return emTopOnRow1(17);
    if (family.startsWith(QLatin1String("Noto Serif CJK")))
        return emTopOnRow1(16);
    return {kPixelSize, static_cast<int>(std::floor(kEmBaseline * kPixelSize))};
}

QStringList characters(const QString &s) {
    QStringList out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out << s.mid(i, 2);
            ++i;
        } else {
            out << QString(s[i]);
        }
    }
    return out;
}

char32_t codeOf(const QString &ch) {
    return ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
}

// The full-width form of a half-width ASCII character, for the face rules.
QString fullWidthForm(const QString &ch) {
    const char32_t c = codeOf(ch);
    if (c > 0x20 && c < 0x7F)
        return QString(QChar(static_cast<char16_t>(c - 0x21 + 0xFF01)));
    return ch;
}

} // namespace

bool isWideCharacter(char32_t c) {
    if (c < 0x1100)
        return false;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0xFF61 && c <= 0xFFDC) ||
        (c >= 0xFFE8 && c <= 0xFFEE))
        return false;
    return true;
}

OtherLayout chimeiOtherLayout(const QString &prefix, const QString &name) {
    OtherLayout layout;
    int x = 0;
    auto lay = [&](const QString &text, bool isPrefix) {
        for (const QString &ch : characters(text)) {
            const bool wide = isWideCharacter(codeOf(ch));
            layout.glyphs.append({ch, x, wide, isPrefix});
            x += wide ? kChimeiCell : kChimeiHalfCell;
        }
    };
    lay(prefix, true);
    const int nameStart = prefix.isEmpty() ? 0 : x + kGapHalves * kChimeiHalfCell;
    x = nameStart;
    lay(name, false);
    layout.lineWidth = x;
    if (layout.lineWidth > kChimeiFrameWidth) {
        layout.scrolls = true;
        layout.stripWidth = layout.lineWidth;
        layout.startLeft = kChimeiFrameWidth;
        return layout;
    }
    // Centred right of the prefix, on whole dots.
    const int shift = ((kChimeiFrameWidth - layout.lineWidth) / 2) / 3 * 3;
    for (OtherGlyph &g : layout.glyphs)
        if (!g.prefix)
            g.x += shift;
    return layout;
}

QString otherPrefix(const QString &lang) {
    if (lang == QLatin1String("en"))
        return QStringLiteral("Next");
    if (lang == QLatin1String("zh") || lang.startsWith(QLatin1String("zh-")))
        return QStringLiteral("下一站");
    if (lang == QLatin1String("ko") || lang.startsWith(QLatin1String("ko-")))
        return QStringLiteral("다음은");
    return {};
}

QString otherFamily(const QString &lang, GlyphFace face) {
    const bool serif = face == GlyphFace::Mincho;
    QString noto;
    if (lang == QLatin1String("zh-Hant") || lang == QLatin1String("zh-TW") ||
        lang == QLatin1String("zh-HK"))
        noto = QStringLiteral("TC");
    else if (lang == QLatin1String("zh") || lang.startsWith(QLatin1String("zh-")))
        noto = QStringLiteral("SC");
    else if (lang == QLatin1String("ko") || lang.startsWith(QLatin1String("ko-")))
        noto = QStringLiteral("KR");
    if (noto.isEmpty())
        return installedFamily(glyphFamily(face));
    return QStringLiteral("Noto %1 CJK %2")
        .arg(serif ? QStringLiteral("Serif") : QStringLiteral("Sans"), noto);
}

GlyphDots sampleOtherGlyph(const QString &text, const QString &family, bool bold, bool wide) {
    QImage raster(GlyphDots::Size, GlyphDots::Size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        const Placement at = placementOf(family);
        QFont font(family);
        font.setPixelSize(at.pixelSize);
        font.setBold(bold);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
        QPainter p(&raster);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, at.baseline), text);
    }
    GlyphDots dots;
    const int columns = wide ? GlyphDots::Size : GlyphDots::Size / 2;
    for (int j = 0; j < GlyphDots::Size; ++j) {
        const auto *line = reinterpret_cast<const QRgb *>(raster.constScanLine(j));
        for (int i = 0; i < columns; ++i)
            if ((line[i] & 0xFFFFFFu) == 0)
                dots.rows[j] |= 1u << i;
    }
    return dots;
}

QImage drawChimeiOther(const ChimeiStyle &style, const QString &lang, const QString &prefix,
                       const QString &name, OtherLayout *layoutOut) {
    const OtherLayout layout = chimeiOtherLayout(prefix, name);
    QImage image(layout.stripWidth, ChimeiStrip::Height, QImage::Format_RGB32);
    auto rgb = [](quint32 c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    image.fill(rgb(style.backColor));
    // Sampled once per character, face and weight (GUI thread).
    static QHash<QString, GlyphDots> cache;
    for (const OtherGlyph &g : layout.glyphs) {
        if (g.text.trimmed().isEmpty())
            continue;
        const bool bold = g.prefix ? style.tsugiwaBold : style.fontBold;
        const GlyphFace face =
            g.prefix ? GlyphFace::Gothic
                     : chimeiFace(replaceChimeiPiece(fullWidthForm(g.text)), style.fontMode);
        const QString family = otherFamily(lang, face);
        const QString key = family + QLatin1Char('\x1f') + g.text + QLatin1Char(bold ? 'B' : '-') +
                            QLatin1Char(g.wide ? 'W' : '-');
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, sampleOtherGlyph(g.text, family, bold, g.wide));
        paintGlyphDots(image, g.x, 0, *it, rgb(g.prefix ? style.tsugiwaColor : style.foreColor));
    }
    if (layoutOut)
        *layoutOut = layout;
    return image;
}
