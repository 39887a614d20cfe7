#pragma once
// How a stop name is cut into cells and spread over the strip, and which face
// each cell is printed in.

#include "display/GlyphDots.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline constexpr int kChimeiCell = 54;        // 18 dots on a 3-pixel pitch
inline constexpr int kChimeiFrameWidth = 432; // the visible window of the strip

struct ChimeiLayout {
    int bytes = 0;  // code page 932 length of the name
    int cells = 0;  // bytes \ 2
    int pieces = 0; // two-byte pieces drawn (bytes / 2 rounded up)
    bool prefix = false;
    int lineCells = 0; // cells of the whole line, prefix included
    int x0 = 0;        // x of the first piece
    int step = 0;      // x distance between pieces
    int stripWidth = kChimeiFrameWidth;
    int startLeft = 0; // strip left before any scroll
    bool scrolls = false;
    int pieceX(int k) const { return x0 + k * step; } // k from 0
};

// Layout for a name of `byteLength` bytes (> 0). A single-byte name takes the
// place of a one-character name.
ChimeiLayout chimeiLayout(int byteLength, int tsugiwaMode);

// One piece of a name as the strip draws it.
struct ChimeiPiece {
    QString text;  // the two bytes turned back into text
    QString drawn; // text after replaceChimeiPiece
    int code = -1; // code page 932 code of drawn's first character, -1 for a single byte
};

// A name made ready for the strip: its code page 932 form, worked out once,
// and the pieces cut from it. Everything drawing a name needs comes from here,
// so a name is encoded once however often it is drawn.
struct ChimeiName {
    QByteArray bytes;
    QList<ChimeiPiece> pieces;
};

// The name's bytes cut to at most `maxBytes` (a double-byte character cut in
// two leaves "?" for its lead byte), then cut two bytes at a time into pieces
// (the last piece of an odd length is one byte).
ChimeiName prepareChimeiName(const QString &name, int maxBytes = -1);

// The pieces' texts of prepareChimeiName.
QStringList chimeiPieces(const QString &name);

// Characters the board cannot show upright take a neighbour's shape.
QString replaceChimeiPiece(const QString &piece);

// Code page 932 code of the piece's first character: lead * 256 + trail, or
// -1 for a single byte.
int chimeiCode(const QString &piece);

// Character classes read from the code page 932 code of the first character.
bool isKanjiClass(const QString &piece);
bool isAlphanumericClass(const QString &piece);

// Face of a name piece for a `FontMode`.
GlyphFace chimeiFace(const QString &piece, int fontMode);
// The same from the code of the piece's first character (-1 for a single byte).
GlyphFace chimeiFaceOfCode(int code, int fontMode);

// Faces of the prefix characters for a `TsugiwaFontMode`; nullopt keeps the
// raster's current face.
std::optional<GlyphFace> tsugiFace(int tsugiwaFontMode);
std::optional<GlyphFace> waFace(int tsugiwaFontMode);
