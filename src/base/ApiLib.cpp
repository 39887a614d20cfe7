/*
 * Brings the path into local form before looking, and counts a folder as absent.
 */
#include "base/ApiLib.h"

#include "base/Paths.h"

#include <QFileInfo>

bool FileExists(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(Paths::localPath(path));
    return info.exists() && !info.isDir();
}
