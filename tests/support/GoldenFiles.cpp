/*
 * Reads expected test data whole, as raw bytes; a file that cannot be opened ends the program
 * through qFatal.
 */
#include "GoldenFiles.h"

#include <QFile>
#include <QString>

QByteArray GoldenFolder::operator()(const char *name) const {
    QFile file(QStringLiteral(MT_TEST_DATA "/") + QLatin1String(folder) + QLatin1Char('/') +
               QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s/%s", folder, name);
    return file.readAll();
}
