/*
 * Picks the folder for the settings file, reads the file through SettingsCodec and replaces it as
 * a whole on a save. isInstalled() steers folder(), on which loadPath() and savePath() both build,
 * so load and save agree on the place except when a first load starts from a file beside the
 * program. save() resolves a link, clears old temporary files, lets the codec write through a
 * DescriptorWriter into a QSaveFile, syncs and then commits, in that order. load() and save()
 * report failures as AppError.
 */
#include "settings/SettingsStore.h"

#include "base/AppError.h"
#include "base/RegularFile.h"
#include "settings/SettingsCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MT_INSTALLED_PROGRAM_FOLDER
#define MT_INSTALLED_PROGRAM_FOLDER "/usr/local/bin"
#endif

namespace SettingsStore {

namespace {

// A folder as the system finds it: links resolved where it exists.
QString resolvedFolder(const QString &folder) {
    // canonicalFilePath() is empty for a folder that does not exist, so the absolute path stands
    // in. Cleaning drops a trailing separator, which the comparisons in isInside() rely on.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(folder).absolutePath() : canonical);
}

bool isInside(const QString &folder, const QString &root) {
    if (root == QLatin1String("/"))
        return false;
    // The added separator keeps the match to whole folder names: "/opt/mt" is inside "/opt",
    // "/opt2/mt" is not.
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

bool nameTaken(const QString &path) {
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. Such a
    // link thus still counts as a file in loadPath().
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The open temporary file, written straight to its descriptor so that a
// failed write is seen at once with the system's reason (nothing is left in
// a buffer that a later flush could fail to write unnoticed).
class DescriptorWriter : public QIODevice {
public:
    // The descriptor is borrowed: it stays the QSaveFile's to close, so that file must outlive
    // this writer.
    explicit DescriptorWriter(int fd) : m_fd(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool diskFull() const { return m_errno == ENOSPC || m_errno == EDQUOT; }

    // Every byte on the disk, or false with the reason kept.
    bool sync() {
        // Some file systems report a full disk or quota only when the data is flushed, so the
        // reason is kept here for diskFull() as well.
        if (::fsync(m_fd) == 0)
            return true;
        m_errno = errno;
        return false;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            // A write may take only part of the data, so the loop goes on from `done`; one
            // interrupted by a signal is simply repeated.
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno and could repeat forever, so it counts as an I/O
            // error.
            if (n <= 0) {
                m_errno = n < 0 ? errno : EIO;
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    int m_errno = 0;
};

// The regular file a save of `path` replaces: the path itself, or the target
// of a link to a regular file. Anything else under that name is refused.
QString writeTarget(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return path; // nothing there yet (or unreachable: the open says so)
    if (S_ISREG(st.st_mode))
        return path;
    if (!S_ISLNK(st.st_mode))
        throw AppError(ErrNo::PathFileAccess);
    // With a null buffer realpath() allocates the result, which has to be released with free(). It
    // fails for a dangling link, which is therefore refused.
    char *real = ::realpath(native.constData(), nullptr);
    if (!real)
        throw AppError(ErrNo::PathFileAccess);
    // The resolved path is returned so that save() clears leftovers and makes its temporary file
    // beside the target, not beside the link.
    const QString target = QFile::decodeName(real);
    std::free(real);
    if (::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw AppError(ErrNo::PathFileAccess);
    return target;
}

bool isTemporaryName(const QString &name, const QString &prefix) {
    // The prefix ends in the dot. For "MT-12.in4." (10 characters) a name must have 16:
    // "MT-12.in4.a1B2c3" passes, "MT-12.in4.bak" does not.
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

QString fileName(const QString &folder, const QString &baseName) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path + baseName + QStringLiteral(".in4");
}

QString installedProgramFolder() {
    return QStringLiteral(MT_INSTALLED_PROGRAM_FOLDER);
}

bool isInstalled(const QString &programFolder, const QString &installFolder) {
    if (programFolder.isEmpty())
        return false;
    const QString at = resolvedFolder(programFolder);
    if (!installFolder.isEmpty() && isInside(at, resolvedFolder(installFolder)))
        return true;
    // Each root is compared as written and resolved, because `at` has its links resolved and a
    // root may itself be a link.
    for (const char *system : {"/usr", "/opt"}) {
        const QString root = QLatin1String(system);
        if (isInside(at, root) || isInside(at, resolvedFolder(root)))
            return true;
    }
    return false;
}

QString folder(const Location &location) {
    // This comes before the test for writing, so an installed program run with rights to its own
    // folder still uses the fallback folder.
    if (isInstalled(location.programFolder, location.installFolder))
        return location.fallbackFolder; // none: nowhere at all
    if (location.fallbackFolder.isEmpty())
        return location.programFolder;
    const QFileInfo program(location.programFolder);
    return program.isDir() && program.isWritable() ? location.programFolder
                                                   : location.fallbackFolder;
}

QString loadPath(const Location &location) {
    const QString at = folder(location);
    if (at.isEmpty())
        return {};
    const QString path = fileName(at, location.baseName);
    // The file beside the program is considered only when folder() chose the fallback, nothing has
    // that name there yet and the program is not installed.
    if (at == location.programFolder || nameTaken(path) ||
        isInstalled(location.programFolder, location.installFolder))
        return path;
    const QString beside = fileName(location.programFolder, location.baseName);
    return nameTaken(beside) ? beside : path;
}

QString savePath(const Location &location) {
    const QString at = folder(location);
    if (at.isEmpty())
        return {};
    // The result of mkpath() is not looked at: if the folder cannot be made, save() fails on
    // opening its temporary file.
    if (at != location.programFolder)
        QDir().mkpath(at);
    return fileName(at, location.baseName);
}

int removeLeftovers(const QString &path) {
    const QFileInfo info(path);
    const QDir dir(info.absolutePath());
    const QString prefix = info.fileName() + QLatin1Char('.');
    int removed = 0;
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!isTemporaryName(name, prefix))
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // lstat() looks at the entry itself, so a link with a matching name is left alone, as are
        // files of other users.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::unlink(native.constData()) == 0)
            ++removed;
    }
    return removed;
}

SettingsFile load(const QString &path) {
    if (path.isEmpty())
        throw AppError(ErrNo::BadFileNameOrNumber);
    QFile file;
    bool denied = false;
    switch (const int refused = RegularFile::open(file, path, &denied)) {
    case 0:
        break;
    case ErrNo::FileNotFound:
    case ErrNo::PathNotFound:
        throw AppError(ErrNo::FileNotFound);
    default:
        // `denied` separates a refused access from the other reasons, whose code is passed on as
        // it is.
        throw AppError(denied ? ErrNo::PermissionDenied : refused);
    }
    return SettingsCodec::read(file);
}

void save(const QString &path, const SettingsFile &settings, const DeviceWrapper &wrap) {
    if (path.isEmpty())
        throw AppError(ErrNo::BadFileNameOrNumber);
    const QString target = writeTarget(path);
    // This must come before the QSaveFile is opened, since its own temporary file would match the
    // same name pattern.
    removeLeftovers(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(ErrNo::PathFileAccess);
    DescriptorWriter out(file.handle());
    try {
        if (wrap) {
            // The wrapper's device is destroyed at the end of this block, before the sync, so
            // whatever it passes on while closing is still covered.
            const std::unique_ptr<QIODevice> device = wrap(out);
            SettingsCodec::write(*device, settings);
        } else {
            SettingsCodec::write(out, settings);
        }
        // Syncing before the rename keeps a crash from leaving the new name on data that never
        // reached the disk.
        if (!out.sync())
            throw AppError(ErrNo::DeviceIo);
    } catch (...) {
        // The bytes went past the QSaveFile to its descriptor, so it knows of no failure and has
        // to be told to drop the temporary file.
        file.cancelWriting();
        // The codec reports a failed write only as a general device error; the errno kept by the
        // writer tells a full disk apart. Other errors, such as a text that is too long, pass on
        // unchanged.
        if (out.diskFull())
            throw AppError(ErrNo::DiskFull);
        throw;
    }
    if (!file.commit())
        throw AppError(ErrNo::DeviceIo);
}

} // namespace SettingsStore
