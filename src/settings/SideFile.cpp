/*
 * Keeps named groups of settings in an INI file next to the settings file. QSettings only opens
 * copies in temporary folders: parse() gives it the bytes to read, and groupLines() lets it format
 * values. writeGroup() then splices such lines into the real file as raw bytes, so other groups
 * are not reformatted.
 */
#include "settings/SideFile.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace SideFile {

namespace {

constexpr qint64 kMaxBytes = 64 * 1024;

bool isHeading(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    return t.size() >= 2 && t.startsWith('[') && t.endsWith(']');
}

// Expects a line that isHeading() accepts; "[ Sound ]" gives "Sound".
QByteArray headingName(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

} // namespace

QString pathBeside(const QString &settingsFilePath) {
    if (settingsFilePath.isEmpty())
        return {};
    const QFileInfo info(settingsFilePath);
    // completeBaseName() drops only the last suffix, so "MT.12.in4" gives "MT.12.ini".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
}

QByteArray read(const QString &path, bool *tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    QFile f;
    if (path.isEmpty() || RegularFile::open(f, path) != 0)
        return {};
    bool large = false;
    const QByteArray bytes = RegularFile::readCapped(f, kMaxBytes, &large);
    if (tooLarge)
        *tooLarge = large;
    // A cut-off file is not handed on, as its last group could be incomplete.
    return large ? QByteArray() : bytes;
}

void parse(const QByteArray &bytes, const std::function<void(QSettings &)> &use) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    {
        // The inner block closes the copy, and so flushes it, before QSettings reads it.
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return;
    }
    // Declared after `dir`, so it is destroyed first and anything `use` changed goes into the copy
    // while its folder still exists.
    QSettings ini(copy, QSettings::IniFormat);
    use(ini);
}

QByteArray groupLines(const QString &name, const std::function<void(QSettings &)> &fill) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString copy = dir.filePath(QStringLiteral("group.ini"));
    {
        QSettings ini(copy, QSettings::IniFormat);
        ini.beginGroup(name);
        fill(ini);
        ini.endGroup();
        // Puts the values on disk before the file is read back below. If `fill` sets none, the
        // result is empty, which writeGroup() takes as a removal.
        ini.sync();
    }
    QFile f(copy);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty() && !isHeading(line))
            out += line + '\n';
    return out;
}

bool writeGroup(const QString &path, const QString &name, const QByteArray &lines) {
    if (path.isEmpty())
        return false;
    const QByteArray existing = read(path);
    if (existing.isEmpty() && lines.isEmpty() && !QFileInfo::exists(path))
        return true;
    // The file as its groups: what comes before the first heading, then each
    // heading with its lines.
    QList<QByteArray> parts{QByteArray()};
    // Runs parallel to `parts`; entry 0 stands for the lines before the first heading and has no
    // name.
    QList<QByteArray> names{QByteArray()};
    const QList<QByteArray> all = existing.split('\n');
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Splitting "a\nb\n" gives "a", "b" and an empty piece; keeping that piece would add a
        // blank line on every write.
        if (i == all.size() - 1 && all[i].isEmpty())
            break; // after the last line break
        if (isHeading(all[i])) {
            parts << QByteArray();
            names << headingName(all[i]);
        }
        parts.last() += all[i] + '\n';
    }
    const QByteArray wanted = name.toUtf8();
    const QByteArray group = lines.isEmpty() ? QByteArray() : '[' + wanted + "]\n" + lines;
    bool placed = false;
    QByteArray text;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first group of this name gives its place to the new text and later ones of the same
        // name are dropped: A, B, A becomes new A, B. The test for i > 0 keeps the opening lines
        // even if `name` is empty.
        if (i > 0 && names[i] == wanted) {
            if (!placed)
                text += group;
            placed = true;
        } else {
            text += parts[i];
        }
    }
    if (!placed)
        text += group;
    QSaveFile f(path);
    // Returning without commit() discards the temporary file and leaves the previous file in
    // place.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    return f.commit();
}

} // namespace SideFile
