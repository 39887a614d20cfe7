#pragma once
// Where the settings file lives and how it is read and written as a whole.
//
// The file is <program folder>/<base name>.in4. When the program's folder
// cannot be written (an installed program in a system folder) the file lives
// under the same name in the user's configuration folder; a load looks in
// both places, and a file beside the program wins.

#include "settings/SettingsRecord.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace SettingsStore {

// The folder, one separator unless it already ends in one ('/' or '\'), the
// base name and ".in4".
QString fileName(const QString &folder, const QString &baseName);

struct Location {
    QString programFolder;  // the executable's folder
    QString baseName;       // the executable's base name
    QString fallbackFolder; // the user's configuration folder
};

// The file a load reads: beside the program when it is there, else in the
// fallback folder when it is there, else beside the program (not found).
QString loadPath(const Location &location);

// The file a save writes: beside the program when that folder can be
// written, else in the fallback folder (made when missing).
QString savePath(const Location &location);

// Reads the file. Raises 52 for an empty name, 53 for a missing file, 75 for
// something that is not a regular file, 70 when it cannot be opened, 62 for
// a file shorter than the layout.
SettingsFile load(const QString &path);

// Lets a test put a device between the codec and the file being written.
using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;

// Writes the file through QSaveFile: the previous file is replaced only when
// every byte was written, so a failed save leaves it whole. Raises 75 when the
// file cannot be opened for writing, 57 when a write or the final rename fails.
void save(const QString &path, const SettingsFile &file, const DeviceWrapper &wrap = {});

} // namespace SettingsStore
