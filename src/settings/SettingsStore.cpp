#include "settings/SettingsStore.h"

#include "base/AppError.h"
#include "settings/SettingsCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SettingsStore {

QString fileName(const QString &folder, const QString &baseName) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + baseName + QStringLiteral(".in4");
}

QString loadPath(const Location &location) {
    const QString beside = fileName(location.programFolder, location.baseName);
    if (QFileInfo::exists(beside) || location.fallbackFolder.isEmpty())
        return beside;
    const QString fallback = fileName(location.fallbackFolder, location.baseName);
    return QFileInfo::exists(fallback) ? fallback : beside;
}

QString savePath(const Location &location) {
    const QFileInfo folder(location.programFolder);
    if (location.fallbackFolder.isEmpty() || (folder.isDir() && folder.isWritable()))
        return fileName(location.programFolder, location.baseName);
    QDir().mkpath(location.fallbackFolder);
    return fileName(location.fallbackFolder, location.baseName);
}

SettingsFile load(const QString &path) {
    if (path.isEmpty())
        throw AppError(ErrNo::BadFileNameOrNumber);
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(ErrNo::FileNotFound);
    if (!info.isFile())
        throw AppError(ErrNo::PathFileAccess);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrNo::PermissionDenied);
    return SettingsCodec::read(file);
}

void save(const QString &path, const SettingsFile &settings, const DeviceWrapper &wrap) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(ErrNo::PathFileAccess);
    try {
        if (wrap) {
            const std::unique_ptr<QIODevice> device = wrap(file);
            SettingsCodec::write(*device, settings);
        } else {
            SettingsCodec::write(file, settings);
        }
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw AppError(ErrNo::DeviceIo);
}

} // namespace SettingsStore
