#pragma once
// Writing what the tool makes: whole or not at all (through a save file),
// and only over a regular file. A save file replaces its target by renaming,
// which would put a plain file in place of a device such as /dev/null.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace OutputFile {

// Empty when `path` may be written: it does not exist, or is a regular file
// (or a link to one). Otherwise the reason it is refused.
QString refusal(const QString &path);

// Writes the bytes whole, or leaves the old file as it was; false with the
// reason in *error.
bool save(const QString &path, const QByteArray &bytes, QString *error);

// The picture as a PNG file, the same way.
bool savePng(const QString &path, const QImage &image, QString *error);

} // namespace OutputFile
