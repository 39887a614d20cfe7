#pragma once
// The settings file keeps its texts in code page 932: a folder or file name
// with letters that code page lacks (zoë, 한글) is written there with '?' in
// their place, which is the file's format. The program keeps such texts as
// they were typed in a group of its own file beside it ("Texts"), and at the
// next start puts each back where the settings file still holds what was
// written for it (a text changed since by other means is left as it is).

#include <QByteArray>

struct Options;
class QSettings;

namespace UnicodeTexts {

// The group's lines for the options' texts that code page 932 cannot hold;
// empty when every text can be held.
QByteArray groupLines(const Options &options);

// Puts the kept texts back into options just read from the settings file.
void restore(Options &options, QSettings &sideFile);

// The group's name in the file beside the settings file.
inline constexpr char kGroup[] = "Texts";

} // namespace UnicodeTexts
