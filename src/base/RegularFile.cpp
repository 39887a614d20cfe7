/*
 * Opens a path for reading after making sure it is a regular file, and reads it up to a cap. On
 * Unix the descriptor is opened first, examined, then handed to the QFile; elsewhere the path is
 * examined before the QFile opens it. Failures come back as error numbers, 0 meaning open.
 */
#include "base/RegularFile.h"

#include "base/AppError.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

namespace {
// A missing file in an existing folder and a missing folder get different numbers.
int missing(const QString &path) {
    const QFileInfo parent(QFileInfo(path).absolutePath());
    return parent.isDir() ? ErrNo::FileNotFound : ErrNo::PathNotFound;
}
} // namespace

int open(QFile &file, const QString &path, bool *denied) {
    if (denied)
        *denied = false;
    if (path.isEmpty())
        return ErrNo::FileNotFound;
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return missing(path);
        if (denied)
            *denied = errno == EACCES || errno == EPERM;
        return errno == ENOTDIR ? ErrNo::PathNotFound : ErrNo::PathFileAccess;
    }
    struct stat st {};
    // The open descriptor is examined, not the path, so what was checked is what will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ErrNo::PathFileAccess;
    }
    // O_NONBLOCK was wanted for the open alone; later reads get the usual mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ErrNo::PathFileAccess;
    }
    return 0;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return missing(path);
    if (!info.isFile())
        return ErrNo::PathFileAccess;
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        return 0;
    if (denied)
        *denied = file.error() == QFileDevice::OpenError && info.exists() && !info.isReadable();
    return ErrNo::PathFileAccess;
#endif
}

QByteArray readCapped(QFile &file, qint64 cap, bool *tooLarge) {
    // The one extra byte tells a file of exactly cap bytes from a longer one.
    QByteArray bytes = file.read(cap + 1);
    *tooLarge = bytes.size() > cap;
    if (*tooLarge)
        bytes.clear();
    return bytes;
}

} // namespace RegularFile
