/*
 * Converts separators to the platform's own and builds route file paths. A path that exists as
 * given is left alone by localPath(), because a backslash can be part of a name on some systems.
 */
#include "base/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Paths {

QString normalized(const QString &path) {
    QString converted = path;
    converted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(converted);
}

QString localPath(const QString &path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    return normalized(path);
}

QString routeFileStem(const QString &routeNumber) {
    // Like a numeric conversion of the entered text: leading blanks, then
    // digits; anything else ends the number.
    const QString trimmed = routeNumber.trimmed();
    // Stays 0 without a leading digit, so an empty text gives "0"; " 012a" gives "12".
    qint64 value = 0;
    for (QChar c : trimmed) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 999999999)
            break;
    }
    return QString::number(value);
}

QString routeFilePath(const QString &folder, const QString &routeNumber, const QString &suffix) {
    // Forward slashes while joining let one test find an ending separator.
    QString path = QDir::fromNativeSeparators(normalized(folder));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += routeFileStem(routeNumber) + suffix;
    return QDir::toNativeSeparators(path);
}

} // namespace Paths
