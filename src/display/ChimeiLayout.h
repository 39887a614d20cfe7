#pragma once
// How a stop name is cut into cells and spread over the strip, and which face
// each cell is printed in.

#include "display/GlyphDots.h"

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

// The name cut two bytes at a time from its code page 932 form, each piece
// turned back into text (the last piece of an odd length is one byte).
QStringList chimeiPieces(const QString &name);

// Characters the board cannot show upright take a neighbour's shape.
QString replaceChimeiPiece(const QString &piece);

// Character classes read from the code page 932 code of the first character.
bool isKanjiClass(const QString &piece);
bool isAlphanumericClass(const QString &piece);

// Face of a name piece for a `FontMode`.
GlyphFace chimeiFace(const QString &piece, int fontMode);

// Faces of the prefix characters for a `TsugiwaFontMode`; nullopt keeps the
// raster's current face.
std::optional<GlyphFace> tsugiFace(int tsugiwaFontMode);
std::optional<GlyphFace> waFace(int tsugiwaFontMode);
