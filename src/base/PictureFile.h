#pragma once
// Reading a picture a user gave us (a panel picture, a plug-in's image) with
// its time and memory bounded: the bytes read, the pixels decoded and what a
// decoder may inflate or walk beyond them. Bitmaps, GIF, JPEG and PNG only.
//
// A JPEG's work grows with its scans (each scan of a progressive picture
// walks every block again), so one with more than MaxJpegScans is refused
// before it is decoded. A PNG's text, colour profile and other extra chunks
// may inflate to far more than the file; they are dropped before decoding
// (the picture needs only its header, palette, transparency and data).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace PictureFile {

inline constexpr qint64 MaxBytes = 1024 * 1024;
inline constexpr int MaxSide = 1024;
inline constexpr int MaxJpegScans = 100;

enum class Result {
    Decoded,
    NotOpened, // see `openError`
    ReadError, // the device failed while reading
    TooLarge,  // more bytes than the cap, or more pixels on a side
    Refused,   // not a picture of a known format, damaged, or too complex
};

struct Loaded {
    Result result = Result::Refused;
    int openError = 0; // the error number of RegularFile::open
    // A decoded picture, in a format the painter draws without converting.
    QImage image;
};

// Decodes picture bytes; at most `maxSide` pixels on either side.
Loaded decode(const QByteArray &bytes, int maxSide = MaxSide);

// Opens `path` (regular files only), reads at most `maxBytes` and decodes.
Loaded read(const QString &path, qint64 maxBytes = MaxBytes, int maxSide = MaxSide);

// The number of scans of a JPEG, walking its markers; -1 when the bytes are
// no JPEG. Stops counting past `stopAfter`.
int jpegScanCount(const QByteArray &bytes, int stopAfter = MaxJpegScans);

// A PNG with only the chunks needed to draw it; other bytes as they are.
QByteArray pngEssentials(const QByteArray &bytes);

} // namespace PictureFile
