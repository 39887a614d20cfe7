/*
 * Turns the bytes of a picture file into an image ready to paint, giving up as early as it can.
 * read opens the file, reads it under a byte cap and hands the bytes to decode. decode counts a
 * JPEG's scans, strips a PNG's extra chunks, lets QImageReader tell the format and checks the side
 * limit before and after decoding. A result starts as Refused, so a return that sets nothing else
 * means the bytes were not accepted as a picture.
 */
#include "base/PictureFile.h"

#include "base/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace PictureFile {

namespace {

// Chunk lengths in a PNG are stored high byte first: 00 00 01 02 gives 258.
quint32 be32(const uchar *p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

bool isPng(const QByteArray &bytes) {
    return bytes.startsWith(PngSignature);
}

bool isJpeg(const QByteArray &bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xff && uchar(bytes[1]) == 0xd8 &&
           uchar(bytes[2]) == 0xff;
}

// The formats whose decoding these caps bound; a format is told by content.
bool knownFormat(const QByteArray &format) {
    return format == "bmp" || format == "gif" || format == "jpeg" || format == "png";
}

// Ancillary chunks that change how the picture looks and hold a few bytes.
bool keptAncillary(const QByteArray &type) {
    static const char *const kept[] = {"tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "bKGD", "pHYs"};
    for (const char *k : kept)
        if (type == k)
            return true;
    return false;
}

} // namespace

int jpegScanCount(const QByteArray &bytes, int stopAfter) {
    if (!isJpeg(bytes))
        return -1;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    int scans = 0;
    qsizetype at = 2;
    // The count may pass stopAfter by one and then the walk ends: with 100, a busier file yields
    // 101, which is what the greater-than test in decode needs.
    while (at + 1 < n && scans <= stopAfter) {
        if (b[at] != 0xff) {
            ++at; // junk between segments: skipped as decoders do
            continue;
        }
        const uchar marker = b[at + 1];
        if (marker == 0xff) {
            ++at; // fill byte
            continue;
        }
        at += 2;
        if (marker == 0xd9)
            break; // end of image
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x00)
            continue; // markers without a length
        if (at + 1 >= n)
            break;
        // The length counts its own two bytes, so less than 2 is damage, and adding it from here
        // lands on the next marker: 00 10 moves 16 bytes on.
        const qsizetype length = qsizetype(b[at]) << 8 | b[at + 1];
        if (length < 2)
            break;
        at += length;
        if (marker != 0xda)
            continue;
        ++scans;
        // The entropy-coded data runs to the next marker that is neither a
        // stuffed zero nor a restart.
        while (at + 1 < n) {
            if (b[at] == 0xff && b[at + 1] != 0x00 && !(b[at + 1] >= 0xd0 && b[at + 1] <= 0xd7) &&
                b[at + 1] != 0xff)
                break;
            ++at;
        }
    }
    return scans;
}

QByteArray pngEssentials(const QByteArray &bytes) {
    if (!isPng(bytes))
        return bytes;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray out = PngSignature;
    out.reserve(n);
    qsizetype at = PngSignature.size();
    while (n - at >= 12) {
        const quint32 length = be32(b + at);
        // The loop condition leaves 12 bytes for length, type and checksum, so the subtraction
        // cannot go negative; comparing with what is left also avoids adding 12 to a length near
        // the 32-bit limit.
        if (length > quint32(n - at - 12))
            break; // damaged: what is left goes to the decoder as it is
        const QByteArray type = bytes.mid(at + 4, 4);
        const qsizetype chunk = 12 + qsizetype(length);
        // Critical chunks have an upper-case first letter.
        if ((b[at + 4] & 0x20) == 0 || keptAncillary(type))
            out.append(bytes.constData() + at, chunk);
        at += chunk;
        if (type == "IEND")
            return out;
    }
    // Reached when no complete IEND chunk was met; if the chunks stopped exactly at the end of the
    // bytes, nothing is added.
    out.append(bytes.constData() + at, n - at);
    return out;
}

Loaded decode(const QByteArray &input, int maxSide) {
    Loaded loaded;
    if (isJpeg(input) && jpegScanCount(input) > MaxJpegScans)
        return loaded;
    QBuffer buffer;
    buffer.setData(pngEssentials(input));
    if (!buffer.open(QIODevice::ReadOnly))
        return loaded;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!knownFormat(reader.format()))
        return loaded;
    const QSize size = reader.size();
    // An invalid size means the format's handler cannot tell it without decoding; such a picture
    // is measured after the read below.
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide)) {
        loaded.result = Result::TooLarge;
        return loaded;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return loaded;
    if (image.width() > maxSide || image.height() > maxSide) {
        loaded.result = Result::TooLarge;
        return loaded;
    }
    // Converted here once, not by the painter at every draw.
    const QImage::Format native =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != native)
        image.convertTo(native);
    // One image pixel counts as one logical pixel, whatever ratio the reader set.
    image.setDevicePixelRatio(1.0);
    loaded.image = std::move(image);
    loaded.result = Result::Decoded;
    return loaded;
}

Loaded read(const QString &path, qint64 maxBytes, int maxSide) {
    Loaded loaded;
    QFile file;
    if (const int error = RegularFile::open(file, path)) {
        loaded.result = Result::NotOpened;
        loaded.openError = error;
        return loaded;
    }
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(file, maxBytes, &tooLarge);
    // Checked before the size, since a failed read may have delivered part of the file, which must
    // not be decoded.
    if (file.error() == QFileDevice::ReadError) {
        loaded.result = Result::ReadError;
        return loaded;
    }
    if (tooLarge) {
        loaded.result = Result::TooLarge;
        return loaded;
    }
    return decode(bytes, maxSide);
}

} // namespace PictureFile
