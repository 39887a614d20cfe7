#pragma once
// Our own settings beside the system's settings file, in "<base name>.ini"
// in the same folder: the system's file stays byte for byte what it is. Each
// part of the program keeps a group of its own there; writing one group
// keeps every other group as it was.

#include <QByteArray>
#include <QString>

#include <functional>

class QSettings;

namespace SideFile {

// "<folder>/MT-12.in4" gives "<folder>/MT-12.ini". Empty for an empty path.
QString pathBeside(const QString &settingsFilePath);

// The file's bytes: a regular file, at most 64 KiB. Empty when it is missing,
// not a regular file, unreadable or larger (`*tooLarge` then says so).
QByteArray read(const QString &path, bool *tooLarge = nullptr);

// Calls `use` with the bytes parsed as an INI file (from a private copy, so
// that nothing is ever written back to the file itself).
void parse(const QByteArray &bytes, const std::function<void(QSettings &)> &use);

// The group's lines as QSettings writes them (values quoted and escaped as it
// reads them back), without the group's heading; `fill` sets the values.
QByteArray groupLines(const QString &name, const std::function<void(QSettings &)> &fill);

// Replaces the group `name` (its heading and the lines up to the next
// heading) with `lines`; empty lines remove it. Other groups stay where and
// as they were; a new group goes at the end. Written through a temporary
// file. A missing file is not made for an empty group. False when the file
// cannot be written.
bool writeGroup(const QString &path, const QString &name, const QByteArray &lines);

} // namespace SideFile
