#pragma once
// A small file system of its own for a test, mounted on a scratch folder
// (needs root; a test skips without it): one that really fills up, or one
// that cannot be written whoever asks.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

class ScratchMount {
public:
    static bool available() { return ::geteuid() == 0; }

    // A tmpfs of `bytes` (whole pages) on a fresh folder.
    explicit ScratchMount(qint64 bytes) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~ScratchMount() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // From now on nothing on it can be written, by root either.
    bool makeReadOnly() {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Writes whole blocks until the file system takes no more.
    void fill() {
        QFile file(m_dir.filePath(QStringLiteral("filler")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, 'x');
        while (file.write(block) == block.size()) {
        }
        QByteArray byte(1, 'x');
        while (file.write(byte) == 1) {
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
