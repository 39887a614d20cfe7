#include "app/StyleImages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

#include <png.h>

namespace {

// An 8-bit PNG from memory, as ARGB32 (the format Qt's reader gives one with
// alpha); a null image when libpng refuses it.
QImage decodePng(const QByteArray &bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return {};
    png.format = PNG_FORMAT_BGRA; // QImage::Format_ARGB32 in memory on little-endian
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull() || Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        png_image_free(&png);
        return {};
    }
    if (!png_image_finish_read(&png, nullptr, image.bits(),
                               static_cast<png_int_32>(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

// The bytes of a value as QPixmap::load writes them into its cache key: in
// memory order, each byte's low hex digit first.
template <typename T> QString keyHex(T value) {
    QString out;
    const auto *bytes = reinterpret_cast<const uchar *>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out += QLatin1Char("0123456789abcdef"[bytes[i] & 0xf]);
        out += QLatin1Char("0123456789abcdef"[bytes[i] >> 4]);
    }
    return out;
}

// The name under which QPixmap::load(path) keeps what it read.
QString loadKey(const QString &path) {
    const QFileInfo info(path);
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           keyHex(uint(info.lastModified().toSecsSinceEpoch())) + keyHex(quint64(info.size())) +
           keyHex(uint(0)); // a pixmap, not a bitmap
}

} // namespace

void preloadStyleImages() {
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    // The style asks the cache by its own name (newer Qt) or loads the file,
    // which looks in the cache under the file's key first.
    const QStringList keys{QStringLiteral("fusion_groupbox"), loadKey(path)};
    QPixmap cached;
    if (QPixmapCache::find(keys.last(), &cached))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QImage image = decodePng(file.readAll());
    if (image.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(image);
    for (const QString &key : keys)
        QPixmapCache::insert(key, pixmap);
}
