/*
 * Each write passes refusal first and then goes through a QSaveFile; a picture is encoded in
 * memory so that it can take the same path.
 */
#include "OutputFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

namespace OutputFile {

QString refusal(const QString &path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("not a regular file; the tool writes only those");
    return {};
}

bool save(const QString &path, const QByteArray &bytes, QString *error) {
    *error = refusal(path);
    if (!error->isEmpty())
        return false;
    QSaveFile file(path);
    // The target is replaced only by commit, so a failed open or a short write returns before the
    // old file is touched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool savePng(const QString &path, const QImage &image, QString *error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return save(path, png, error);
}

} // namespace OutputFile
