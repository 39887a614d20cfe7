/*
 * Strips the folder from the program's path and, on Windows, a final .exe in upper or lower case.
 */
#include "base/ModelNumber.h"

#include <QFileInfo>

QString modelNumberOf(const QString &programFile) {
    const QString name = QFileInfo(programFile).fileName();
#ifdef Q_OS_WIN
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.chopped(4);
#endif
    return name;
}
