#include "app/AppSetup.h"

#include "app/StyleImages.h"
#include "base/Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

void prepareApplication() {
    // The standard buttons and dialogs of Qt speak Japanese, as the board does.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    useInstalledUiFont();
    preloadStyleImages();
}

namespace {

// A control given a family that is not the installed one gets the installed
// one; what only inherits it follows the application's font, which is set
// right already and is handed on to the controls built meanwhile here.
void mendFamilies(const QHash<QString, QString> &wrong) {
    if (wrong.isEmpty())
        return;
    // The application's font, changed after the windows were built, reaches
    // none of their controls by itself: the windows are told.
    QEvent changed(QEvent::ApplicationFontChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &changed);
    constexpr uint familyMask = QFont::FamilyResolved | QFont::FamiliesResolved;
    for (QWidget *widget : QApplication::allWidgets()) {
        QFont font = widget->font();
        const auto to = wrong.constFind(font.families().value(0));
        if (widget->testAttribute(Qt::WA_SetFont) && (font.resolveMask() & familyMask) &&
            to != wrong.constEnd()) {
            font.setFamilies({*to});
            widget->setFont(font);
        }
    }
}

} // namespace

void settleExpectedFonts() {
    mendFamilies(settleExpectedFamilies());
    runWhatWaitedForFonts();
}
