/*
 * Cuts a stop name into two-byte pieces of its code page 932 form, places them along the strip and
 * picks the face for each. prepareChimeiName does the encoding and cutting, while chimeiLayout
 * needs only a byte count and the prefix mode, so both must be given the same name. Cuts fall on
 * byte offsets, not on characters, so one single-byte character can put later cuts inside
 * double-byte ones. The face rules then read the double-byte code of what is drawn.
 */
#include "display/ChimeiLayout.h"

#include "base/ByteString.h"

#include <algorithm>

namespace {
struct Row {
    int x0, step, x0Prefix, stepPrefix;
};
// Chosen by cell count, in strip pixels. Three cells without a prefix stand at 81, 189 and 297;
// the last ends at 351, leaving 81 free on both sides.
constexpr Row kRows[] = {
    {188, 0, 242, 0},     // 1
    {135, 108, 188, 108}, // 2
    {81, 108, 162, 81},   // 3
    {67, 81, 135, 72},    // 4
    {27, 81, 135, 54},    // 5
    {21, 66, 108, 54},    // 6
    {18, 57, 108, 54},    // 7
    {0, 54, 108, 54},     // 8 or more
};

bool isLeadByte(quint8 b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(quint8 b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
quint8 byteAt(const QByteArray &bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}
// Length of the character that starts at byte i.
int charLength(const QByteArray &bytes, qsizetype i) {
    // A lead byte at the very end, or one followed by a byte outside the trail ranges, counts as a
    // single byte, so the walk moves on by one and does not read past the end.
    return isLeadByte(byteAt(bytes, i)) && i + 1 < bytes.size() && isTrailByte(byteAt(bytes, i + 1))
               ? 2
               : 1;
}

bool isKanjiCode(int code) {
    // Single bytes, whose code is -1, are put in the kanji class, so FontMode 2 prints them in
    // Gothic and FontMode 3 in Mincho.
    return code < 0 || code >= 0x889F;
}
bool isAlphanumericCode(int code) {
    // The full-width digits and Latin letters, from ０ to ｚ.
    return code >= 0x824F && code <= 0x829A;
}

// The replacements with the codes of what they draw.
struct Replacement {
    char16_t from, to;
    int toCode;
};
constexpr Replacement kReplacements[] = {
    {u'丨', u'ー', 0x815B},
    {u'｜', u'－', 0x817C},
    {u'↓', u'→', 0x81A8},
    {u'↑', u'←', 0x81A9},
};
const Replacement *replacementOf(const QString &piece) {
    if (piece.size() != 1)
        return nullptr;
    for (const Replacement &r : kReplacements)
        if (piece[0] == QChar(r.from))
            return &r;
    return nullptr;
}
} // namespace

ChimeiLayout chimeiLayout(int byteLength, int tsugiwaMode) {
    ChimeiLayout l;
    l.bytes = byteLength;
    l.cells = byteLength / 2;
    l.pieces = (byteLength + 1) / 2;
    l.prefix = tsugiwaMode != 0;
    l.lineCells = l.cells + (l.prefix ? 2 : 0);
    l.startLeft = l.cells >= 9 ? kChimeiFrameWidth : 0;
    // A single-byte name has 0 cells and is lifted to row 1; names of more than 8 cells share the
    // last row.
    const int row = std::clamp(l.cells, 1, 8);
    const Row &r = kRows[row - 1];
    l.x0 = l.prefix ? r.x0Prefix : r.x0;
    l.step = l.prefix ? r.stepPrefix : r.step;
    // Seven cells behind a prefix already outgrow the frame: the last piece starts at 108 + 6 * 54
    // = 432 and ends at 486, which is 54 * 9 line cells.
    if (row == 8 || (row == 7 && l.prefix))
        l.stripWidth = kChimeiCell * l.lineCells;
    l.scrolls = l.lineCells >= 9;
    return l;
}

ChimeiName prepareChimeiName(const QString &name, int maxBytes) {
    ChimeiName prepared;
    QByteArray &bytes = prepared.bytes;
    bytes = Cp932::encode(name);
    if (maxBytes >= 0 && bytes.size() > maxBytes) {
        // Steps over whole characters until the limit is reached or passed; passing it means a
        // character straddles the cut. With two double-byte characters and a limit of 3, end goes
        // 2, 4, so the third byte becomes "?".
        qsizetype end = 0;
        while (end < maxBytes)
            end += charLength(bytes, end);
        bytes.truncate(maxBytes);
        if (end > maxBytes)
            bytes[maxBytes - 1] = '?';
    }
    qsizetype charStart = 0; // where the character holding the piece's first byte begins
    for (qsizetype start = 0; start < bytes.size(); start += 2) {
        // Moves forward only, so the name is walked once. For one single-byte character followed
        // by a double-byte one, the piece at byte 2 finds charStart 1 and is known to begin
        // mid-character.
        while (charStart + charLength(bytes, charStart) <= start)
            charStart += charLength(bytes, charStart);
        ChimeiPiece piece;
        piece.text = Cp932::decode(bytes.mid(start, 2));
        const bool pair = charLength(bytes.mid(start, 2), 0) == 2;
        if (const Replacement *r = replacementOf(piece.text)) {
            piece.drawn = QString(QChar(r->to));
            // The code must describe the replacement, not the original bytes, because the face is
            // chosen from it.
            piece.code = r->toCode;
        } else {
            piece.drawn = piece.text;
            // Bytes that start a character are the code of what they decode
            // to. A piece that starts inside a character may pair bytes into
            // one the encoder writes otherwise: its text is read back.
            if (pair)
                piece.code = charStart == start
                                 ? byteAt(bytes, start) * 256 + byteAt(bytes, start + 1)
                                 : chimeiCode(piece.drawn);
        }
        prepared.pieces.append(piece);
    }
    return prepared;
}

QStringList chimeiPieces(const QString &name) {
    QStringList texts;
    for (const ChimeiPiece &piece : prepareChimeiName(name).pieces)
        texts.append(piece.text);
    return texts;
}

QString replaceChimeiPiece(const QString &piece) {
    const Replacement *r = replacementOf(piece);
    return r ? QString(QChar(r->to)) : piece;
}

int chimeiCode(const QString &piece) {
    const QByteArray b = Cp932::encode(piece);
    // Empty text also gives -1. For あ the bytes 0x82 and 0xA0 give 130 * 256 + 160 = 33440.
    if (b.isEmpty() || charLength(b, 0) != 2)
        return -1;
    return byteAt(b, 0) * 256 + byteAt(b, 1);
}

bool isKanjiClass(const QString &piece) {
    return isKanjiCode(chimeiCode(piece));
}

bool isAlphanumericClass(const QString &piece) {
    return isAlphanumericCode(chimeiCode(piece));
}

GlyphFace chimeiFace(const QString &piece, int fontMode) {
    return chimeiFaceOfCode(chimeiCode(piece), fontMode);
}

// Modes outside 1 to 4 print everything in Gothic. Kana are neither kanji nor alphanumeric here,
// so they get Mincho in modes 1, 2 and 4 and Gothic in mode 3.
GlyphFace chimeiFaceOfCode(int code, int fontMode) {
    using enum GlyphFace;
    const bool kanji = isKanjiCode(code);
    const bool alphanumeric = isAlphanumericCode(code);
    switch (fontMode) {
    case 1:
        return Mincho;
    case 2:
        return kanji ? Gothic : Mincho;
    case 3:
        return kanji ? Mincho : Gothic;
    case 4:
        return alphanumeric ? Gothic : Mincho;
    default:
        return Gothic;
    }
}

// Read together with waFace, modes 0 to 3 give the two prefix characters Gothic and Gothic, Gothic
// and Mincho, Mincho and Mincho, Mincho and Gothic.
std::optional<GlyphFace> tsugiFace(int tsugiwaFontMode) {
    if (tsugiwaFontMode == 0 || tsugiwaFontMode == 1)
        return GlyphFace::Gothic;
    if (tsugiwaFontMode == 2 || tsugiwaFontMode == 3)
        return GlyphFace::Mincho;
    return std::nullopt;
}

std::optional<GlyphFace> waFace(int tsugiwaFontMode) {
    if (tsugiwaFontMode == 0 || tsugiwaFontMode == 3)
        return GlyphFace::Gothic;
    if (tsugiwaFontMode == 1 || tsugiwaFontMode == 2)
        return GlyphFace::Mincho;
    return std::nullopt;
}
