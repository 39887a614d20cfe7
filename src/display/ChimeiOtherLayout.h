#pragma once
// A stop name in another language on the strip's dot grid: each character
// takes the room of its own width, a half cell (9 dots, 27 pixels) for a
// half-width letter, digit or sign, a whole cell for a wide one, so a name
// in Latin letters is never cut into the two-byte pieces of a Japanese one.
// The prefix ("Next", "下一站", "다음은") stands at the left end in the
// prefix colour, two half cells before the name.

#include "display/ChimeiStrip.h"
#include "display/GlyphDots.h"

#include <QImage>
#include <QList>
#include <QString>

inline constexpr int kChimeiHalfCell = kChimeiCell / 2; // 27 pixels, 9 dots

struct OtherGlyph {
    QString text; // one character (a surrogate pair stays whole)
    int x = 0;    // strip pixels
    bool wide = false;
    bool prefix = false;
};

struct OtherLayout {
    QList<OtherGlyph> glyphs;
    int lineWidth = 0; // pixels of prefix, gap and name
    int stripWidth = kChimeiFrameWidth;
    int startLeft = 0;
    bool scrolls = false;
};

// Characters that take a whole cell: East Asian wide and full-width forms.
bool isWideCharacter(char32_t c);

// Where each character goes. A line that fits the 432-pixel frame stands
// still: the prefix at x 0 and the name centred (on the dot pitch) in the
// room right of it. A longer one is laid from x 0 on a strip of its own
// width and scrolls from the frame's right edge.
OtherLayout chimeiOtherLayout(const QString &prefix, const QString &name);

// The prefix of a language on the strip; empty for a language without one.
QString otherPrefix(const QString &lang);

// The installed family a language's glyphs are drawn in for a face: the
// board's own faces for Latin names, Noto CJK for Chinese and Korean.
QString otherFamily(const QString &lang, GlyphFace face);

// The dots of one character in a family, from the em box as the Japanese
// glyphs are (Noto CJK a size smaller and a row lower, so that its glyphs
// stay within the rows 1 to 17 the strip shows whole); a half-width
// character keeps its left 9 columns.
GlyphDots sampleOtherGlyph(const QString &text, const QString &family, bool bold, bool wide);

// The strip's image of the line with the style's colours and fonts (the name
// by FontMode and FontBold, the prefix by TsugiwaBold; a half-width letter
// takes the face its full-width form would).
QImage drawChimeiOther(const ChimeiStyle &style, const QString &lang, const QString &prefix,
                       const QString &name, OtherLayout *layout = nullptr);
