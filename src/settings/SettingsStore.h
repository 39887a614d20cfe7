#pragma once
// Where the settings file lives and how it is read and written as a whole.
//
// The file is <folder>/<base name>.in4, and one folder holds it for both the
// load and the save (folder() below): beside the program when the program
// runs from a folder of the user's own that can be written (a build tree, an
// unpacked copy), else in the user's configuration folder. An installed
// program (in a system folder) never writes beside itself, whoever runs it.

#include "settings/SettingsRecord.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace SettingsStore {

// The folder, one separator unless it already ends in one ('/' or '\'), the
// base name and ".in4".
QString fileName(const QString &folder, const QString &baseName);

// The folder the build installs the program into.
QString installedProgramFolder();

// Whether a program in `programFolder` is an installed one: the folder is
// `installFolder` or inside it, or inside /usr or /opt (links resolved,
// compared folder by folder).
bool isInstalled(const QString &programFolder, const QString &installFolder);

struct Location {
    QString programFolder;  // the executable's folder
    QString baseName;       // the executable's base name
    QString fallbackFolder; // the user's configuration folder
    QString installFolder = installedProgramFolder();
};

// The folder where the program's own files live, read from and written to:
// the program's folder when the program is not an installed one and that
// folder can be written (or there is no fallback folder), else the fallback
// folder; empty for an installed program without one (nothing is read or
// written then). Nothing is made or changed.
QString folder(const Location &location);

// The file a load reads: the one in folder(). When that is the fallback
// folder and holds no file yet, a file beside a program that is not an
// installed one is read to start from; beside an installed program a file is
// ignored.
QString loadPath(const Location &location);

// The file a save writes: the one in folder(), made when missing (empty
// when folder() is).
QString savePath(const Location &location);

// Removes what an interrupted save of `path` left beside it: regular files
// of the user's own named <file name>.XXXXXX (six letters or digits), the
// temporary files of save(). Returns how many went.
int removeLeftovers(const QString &path);

// Reads the file: opened without waiting and checked to be a regular file in
// one step. Raises 52 for an empty name, 53 for a missing file or folder, 75
// for something that is not a regular file, 70 when it cannot be opened, 62
// for a file shorter than the layout.
SettingsFile load(const QString &path);

// Lets a test put a device between the codec and the file being written.
using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;

// Writes the file (52 for an empty name): into a temporary file beside it, every byte written and
// synced before it replaces the previous file, so a failed save leaves that
// whole and leaves no temporary file. A link to a regular file is written
// through (its target replaced, the link kept). Raises 75 when the name is
// taken by something other than a regular file (or a link to one), which is
// left alone, or when the file cannot be opened for writing; 61 when the
// disk is full; 57 when another write or the final rename fails.
void save(const QString &path, const SettingsFile &file, const DeviceWrapper &wrap = {});

} // namespace SettingsStore
