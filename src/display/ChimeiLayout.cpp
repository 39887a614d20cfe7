#include "display/ChimeiLayout.h"

#include "base/ByteString.h"

#include <algorithm>

namespace {
struct Row {
    int x0, step, x0Prefix, stepPrefix;
};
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

// Code page 932 code of the first character: lead * 256 + trail, or -1 for a
// single-byte character.
int firstCode(const QString &piece) {
    const QByteArray b = Cp932::encode(piece);
    if (b.isEmpty())
        return -1;
    const auto lead = static_cast<quint8>(b[0]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!isLead || b.size() < 2)
        return -1;
    return lead * 256 + static_cast<quint8>(b[1]);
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
    const int row = std::clamp(l.cells, 1, 8);
    const Row &r = kRows[row - 1];
    l.x0 = l.prefix ? r.x0Prefix : r.x0;
    l.step = l.prefix ? r.stepPrefix : r.step;
    if (row == 8 || (row == 7 && l.prefix))
        l.stripWidth = kChimeiCell * l.lineCells;
    l.scrolls = l.lineCells >= 9;
    return l;
}

QStringList chimeiPieces(const QString &name) {
    QStringList pieces;
    const QByteArray bytes = Cp932::encode(name);
    for (int start = 1; start <= bytes.size(); start += 2)
        pieces.append(Cp932::decode(MidB_Bytes(bytes, start, 2)));
    return pieces;
}

QString replaceChimeiPiece(const QString &piece) {
    if (piece == u"丨")
        return QStringLiteral("ー");
    if (piece == u"｜")
        return QStringLiteral("－");
    if (piece == u"↓")
        return QStringLiteral("→");
    if (piece == u"↑")
        return QStringLiteral("←");
    return piece;
}

bool isKanjiClass(const QString &piece) {
    const int code = firstCode(piece);
    return code < 0 || code >= 0x889F;
}

bool isAlphanumericClass(const QString &piece) {
    const int code = firstCode(piece);
    return code >= 0x824F && code <= 0x829A;
}

GlyphFace chimeiFace(const QString &piece, int fontMode) {
    using enum GlyphFace;
    switch (fontMode) {
    case 1:
        return Mincho;
    case 2:
        return isKanjiClass(piece) ? Gothic : Mincho;
    case 3:
        return isKanjiClass(piece) ? Mincho : Gothic;
    case 4:
        return isAlphanumericClass(piece) ? Gothic : Mincho;
    default:
        return Gothic;
    }
}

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
