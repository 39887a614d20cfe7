#include "base/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

void installFontSubstitutions() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QString::fromUtf16(kGothicFamily),
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf16(kMinchoFamily),
                               {QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")});
    QFont::insertSubstitutions(QString::fromUtf16(kPGothicFamily),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    // The numeral faces of the ticket labels: any face with full-width digits.
    const QStringList numerals{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(QStringLiteral("K_NumC2"), numerals);
    QFont::insertSubstitutions(QStringLiteral("テッサリ数字平体"), numerals);
}

QString installedFamily(const QString &family) {
    installFontSubstitutions();
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd())
        return *it;
    QString found = family;
    const QStringList substitutes = QFont::substitutes(family);
    if (!substitutes.isEmpty() && !QFontDatabase::hasFamily(family)) {
        for (const QString &candidate : substitutes)
            if (QFontDatabase::hasFamily(candidate)) {
                found = candidate;
                break;
            }
    }
    resolved.insert(family, found);
    return found;
}

void useInstalledUiFont() {
    QFont font = QGuiApplication::font();
    const QString family = installedFamily(QString::fromUtf16(kGothicFamily));
    if (QFontDatabase::hasFamily(family)) {
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
}
