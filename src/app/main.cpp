#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "base/Version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

namespace {

void describeOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(
        QStringLiteral("ミルトア: the fare display board of a Japanese route bus, with its "
                       "driver's console. With the default options, routes are read from the "
                       "folder it starts in."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version answer without a display.
bool asksForText(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication::setApplicationVersion(programVersion());
    if (asksForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(app); // prints and ends the program
        return 0;
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        fputs(qPrintable(QStringLiteral("%1: takes no arguments\n")
                             .arg(QCoreApplication::applicationName())),
              stderr);
        return 1;
    }
    prepareApplication();

    Simulator simulator(realServices());
    simulator.start();
    return QApplication::exec();
}
