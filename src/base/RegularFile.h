#pragma once
// Opening a file a user was given, for reading: regular files only. A folder,
// a FIFO, a device or a link to one is refused at once, never waited on.

#include <QFile>
#include <QString>

namespace RegularFile {

// Opens `path` into `file` (read only, binary). On failure returns the error
// number a user can act on and leaves `file` closed: 53 no such file, 76 no
// such folder, 75 not a regular file or not openable. 0 when open.
// `*denied`, when given, tells whether the system refused the open for want
// of permission.
int open(QFile &file, const QString &path, bool *denied = nullptr);

// Up to `cap` bytes of the open file; `*tooLarge` tells whether it holds more.
// Never reads more than cap + 1 bytes, whatever the file claims.
QByteArray readCapped(QFile &file, qint64 cap, bool *tooLarge);

} // namespace RegularFile
