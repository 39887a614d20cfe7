#include "settings/LanguageSettings.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QStringList &knownLanguages() {
    static const QStringList langs{QStringLiteral("en"), QStringLiteral("zh-Hans"),
                                   QStringLiteral("zh-Hant"), QStringLiteral("ko")};
    return langs;
}

constexpr qint64 kMaxBytes = 64 * 1024;

} // namespace

QString languageSettingsPath(const QString &settingsFilePath) {
    if (settingsFilePath.isEmpty())
        return {};
    const QFileInfo info(settingsFilePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
}

LanguageSettings loadLanguageSettings(const QString &path) {
    LanguageSettings s;
    // Read through our own reader (regular files only, a cap), then let
    // QSettings parse a private copy.
    QFile f;
    if (path.isEmpty() || RegularFile::open(f, path) != 0)
        return s;
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(f, kMaxBytes, &tooLarge);
    f.close();
    if (tooLarge)
        return s;
    QTemporaryDir dir;
    if (!dir.isValid())
        return s;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    {
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return s;
    }
    QSettings ini(copy, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Languages"));
    const QStringList stored =
        ini.value(QStringLiteral("Strip")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &lang : knownLanguages())
        if (stored.contains(lang))
            s.languages << lang;
    bool ok = false;
    const int seconds = ini.value(QStringLiteral("StandSeconds")).toInt(&ok);
    if (ok && seconds >= LanguageSettings::MinStandSeconds &&
        seconds <= LanguageSettings::MaxStandSeconds)
        s.standSeconds = seconds;
    s.englishAnnouncement =
        ini.value(QStringLiteral("EnglishAnnouncement")).toString() == QLatin1String("true");
    return s;
}

bool saveLanguageSettings(const QString &path, const LanguageSettings &settings) {
    if (path.isEmpty())
        return false;
    QByteArray text = "[Languages]\n";
    text += "Strip=" + settings.languages.join(QLatin1Char(' ')).toUtf8() + '\n';
    text += "StandSeconds=" + QByteArray::number(settings.standSeconds) + '\n';
    text += QByteArray("EnglishAnnouncement=") + (settings.englishAnnouncement ? "true" : "false") +
            '\n';
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    return f.commit();
}
