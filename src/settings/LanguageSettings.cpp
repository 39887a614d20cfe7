/*
 * Maps the language options to one group of an INI file and back, leaving file access to SideFile.
 * Loading starts from the defaults and replaces only what passes its check; saving writes the
 * values as given.
 */
#include "settings/LanguageSettings.h"

#include "settings/SideFile.h"

#include <QSettings>

namespace {

const QStringList &knownLanguages() {
    static const QStringList langs{QStringLiteral("en"), QStringLiteral("zh-Hans"),
                                   QStringLiteral("zh-Hant"), QStringLiteral("ko")};
    return langs;
}

} // namespace

QString languageSettingsPath(const QString &settingsFilePath) {
    return SideFile::pathBeside(settingsFilePath);
}

LanguageSettings loadLanguageSettings(const QString &path) {
    LanguageSettings s;
    bool tooLarge = false;
    const QByteArray bytes = SideFile::read(path, &tooLarge);
    // An absent, empty or oversized file leaves the defaults untouched.
    if (bytes.isEmpty() || tooLarge)
        return s;
    SideFile::parse(bytes, [&s](QSettings &ini) {
        ini.beginGroup(QStringLiteral("Languages"));
        const QStringList stored = ini.value(QStringLiteral("Strip"))
                                       .toString()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Walking the known list rather than the stored one drops unknown and repeated tags and
        // fixes the order: "ko fr en" gives en, ko.
        for (const QString &lang : knownLanguages())
            if (stored.contains(lang))
                s.languages << lang;
        bool ok = false;
        const int seconds = ini.value(QStringLiteral("StandSeconds")).toInt(&ok);
        // A value out of range is dropped, not clamped: 31 gives the default 3, not 30.
        if (ok && seconds >= LanguageSettings::MinStandSeconds &&
            seconds <= LanguageSettings::MaxStandSeconds)
            s.standSeconds = seconds;
        // Only lower-case "true" switches it on; "1", "True" or a missing key read as false.
        s.englishAnnouncement =
            ini.value(QStringLiteral("EnglishAnnouncement")).toString() == QLatin1String("true");
    });
    return s;
}

bool saveLanguageSettings(const QString &path, const LanguageSettings &settings) {
    QByteArray text;
    // Joined with blanks because loading splits on them; QSettings would take commas as a list.
    text += "Strip=" + settings.languages.join(QLatin1Char(' ')).toUtf8() + '\n';
    text += "StandSeconds=" + QByteArray::number(settings.standSeconds) + '\n';
    text += QByteArray("EnglishAnnouncement=") + (settings.englishAnnouncement ? "true" : "false") +
            '\n';
    return SideFile::writeGroup(path, QStringLiteral("Languages"), text);
}
