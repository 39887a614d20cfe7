#include "base/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>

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

// While the database is read on a thread of its own: the family each face
// name was given out as, and the application's font before it was changed.
struct Expected {
    bool reading = false;
    QHash<QString, QString> families;
    std::optional<QFont> uiFontBefore;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

Expected &expected() {
    static Expected e;
    return e;
}

} // namespace

std::jthread readFontsMeanwhile() {
    expected().reading = true;
    return std::jthread([] { QFontDatabase::families(); });
}

QString installedFamily(const QString &family) {
    installFontSubstitutions();
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(family);
    if (it != resolved.constEnd())
        return *it;
    const QStringList substitutes = QFont::substitutes(family);
    Expected &e = expected();
    if (e.reading && !substitutes.isEmpty()) {
        // The face its substitutions put first, as on a usual installation;
        // settleExpectedFamilies() checks it once the fonts are read.
        auto given = e.families.constFind(family);
        if (given == e.families.constEnd())
            given = e.families.insert(family, substitutes.first());
        return *given;
    }
    QString found = family;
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
    Expected &e = expected();
    if (e.reading)
        e.uiFontBefore = font;
    if (e.reading || isInstalled(family)) {
        font.setFamilies({family});
        QGuiApplication::setFont(font);
    }
}

QHash<QString, QString> settleExpectedFamilies() {
    Expected &e = expected();
    if (!e.reading)
        return {};
    e.reading = false;
    // Asking for the installed families waits for the reading thread.
    QHash<QString, QString> wrong;
    for (auto it = e.families.cbegin(); it != e.families.cend(); ++it) {
        const QString found = installedFamily(it.key());
        if (found != it.value())
            wrong.insert(it.value(), found);
    }
    e.families.clear();
    if (!wrong.isEmpty() && e.uiFontBefore) {
        // Chosen again, as without reading meanwhile.
        QGuiApplication::setFont(*e.uiFontBefore);
        useInstalledUiFont();
    }
    e.uiFontBefore.reset();
    return wrong;
}

void whenFontsKnown(QObject *context, std::function<void()> then) {
    Expected &e = expected();
    if (e.reading)
        e.waiting.append({QPointer<QObject>(context), std::move(then)});
    else
        then();
}

void runWhatWaitedForFonts() {
    const auto waiting = std::exchange(expected().waiting, {});
    for (const auto &[context, then] : waiting)
        if (context)
            then();
}
