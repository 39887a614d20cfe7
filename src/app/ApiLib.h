#pragma once
// Small file-system helpers shared by the windows.

#include <QString>

// True when the path names an existing file (not a folder). Paths typed or
// stored with Windows separators are accepted as well.
bool FileExists(const QString &path);

// The path as this platform opens it: the path itself when it names
// something, otherwise the same path with '\' read as a separator.
QString localPath(const QString &path);
