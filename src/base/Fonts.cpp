#include "base/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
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

namespace {

// The installed families, read once from the font database (which the first
// text needs in any case), folded for comparison. Looking names up here spares
// the database's alias resolution, a fontconfig substitution for every name
// asked about.
const QSet<QString> &installedFamilies() {
    static const QSet<QString> families = [] {
        QSet<QString> out;
        for (QString f : QFontDatabase::families()) {
            // "Family [Foundry]" where two foundries give one family.
            const qsizetype foundry = f.indexOf(QLatin1String(" ["));
            if (foundry > 0)
                f.truncate(foundry);
            out.insert(f.toCaseFolded());
        }
        return out;
    }();
    return families;
}

bool isInstalled(const QString &family) {
    return installedFamilies().contains(family.toCaseFolded());
}

} // namespace

QString installedFamily(const QString &family) {
    installFontSubstitutions();
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd())
        return *it;
    QString found = family;
    const QStringList substitutes = QFont::substitutes(family);
    if (!substitutes.isEmpty() && !isInstalled(family)) {
        for (const QString &candidate : substitutes)
            if (isInstalled(candidate)) {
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
    if (isInstalled(family)) {
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
}
