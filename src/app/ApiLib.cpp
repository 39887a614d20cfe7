/*
 * Looks a path up as given before reading backslashes as separators, so a name that really
 * contains a backslash still finds its file.
 */
#include "app/ApiLib.h"

#include <QDir>
#include <QFileInfo>

QString localPath(const QString &path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    QString converted = path;
    converted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(converted);
}

bool FileExists(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(localPath(path));
    return info.exists() && !info.isDir();
}
