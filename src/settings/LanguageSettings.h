#pragma once
// Our own settings of the board in other languages, kept apart from the
// system's settings file so that it stays byte for byte what it is: the
// languages the strip shows after the Japanese name, how long a line that
// stands is shown, and the English announcement. They live in
// <base name>.ini (an INI file) in the folder the settings file is read
// from or written to.

#include <QString>
#include <QStringList>

struct LanguageSettings {
    static constexpr int DefaultStandSeconds = 3;
    static constexpr int MinStandSeconds = 1;
    static constexpr int MaxStandSeconds = 30;

    QStringList languages; // BCP 47 tags, in the order offered
    int standSeconds = DefaultStandSeconds;
    bool englishAnnouncement = false;
    friend bool operator==(const LanguageSettings &, const LanguageSettings &) = default;
};

// The INI file beside a settings file: "<folder>/MT-12.in4" gives
// "<folder>/MT-12.ini". Empty for an empty path.
QString languageSettingsPath(const QString &settingsFilePath);

// Reads the file; anything missing or out of range reads as its default,
// unknown language tags are dropped. A missing file gives the defaults.
LanguageSettings loadLanguageSettings(const QString &path);

// Writes the languages' group of the file (through a temporary file), the
// other groups kept; false when it cannot be written.
bool saveLanguageSettings(const QString &path, const LanguageSettings &settings);
