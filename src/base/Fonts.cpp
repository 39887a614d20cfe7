#include "base/Fonts.h"

#include <QFont>
#include <QString>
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
