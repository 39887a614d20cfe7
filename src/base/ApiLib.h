#pragma once
// Small file-system helpers shared by the windows.

#include <QString>

// True when the path names an existing file (not a folder). Paths typed or
// stored with Windows separators are accepted as well.
bool FileExists(const QString &path);
