#pragma once
// Paths typed by users and stored in data and settings are Windows-style in
// the files the board's users exchange; both separators are accepted and
// paths are built with the platform's own.

#include <QString>

namespace Paths {

// The path with every '\' read as a separator, in the platform's form.
QString normalized(const QString &path);

// The path as this platform opens it: the path itself when it names
// something, otherwise its normalized form.
QString localPath(const QString &path);

// The route number as a number written back in decimal: "00123" -> "123",
// "" -> "0".
QString routeFileStem(const QString &routeNumber);

// Folder text + separator (unless empty or already ending in one) + route
// stem + suffix, with the platform's separators.
QString routeFilePath(const QString &folder, const QString &routeNumber, const QString &suffix);

} // namespace Paths
