#include "app/Simulator.h"
#include "app/StyleImages.h"
#include "base/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    useInstalledUiFont();
    preloadStyleImages();

    Simulator simulator(realServices());
    simulator.start();
    return QApplication::exec();
}
