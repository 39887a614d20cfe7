// The main of the benchmarks that need widgets and fonts: a QApplication
// (offscreen unless a platform is named) with the font substitutions.
#include "base/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    int qargc = 1;
    QApplication app(qargc, argv);
    installFontSubstitutions();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
