#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "base/Fonts.h"
#include "base/Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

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

// Outside a desktop session (as root under a virtual X server, a terminal
// over ssh) Qt warns at start that XDG_RUNTIME_DIR is not set. Starting keeps
// nothing there, so a private folder stands in while the application starts;
// then the variable is as it was, so that the sound server's client and the
// programs opened from here (the file browser) look for their places as
// before, not in a folder that goes when the program ends.
class StartRuntimeFolder {
public:
    StartRuntimeFolder() {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        m_wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_folder = std::make_unique<QTemporaryDir>();
        if (m_folder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder->path()));
    }
    ~StartRuntimeFolder() {
        if (m_folder && m_wasSet)
            qputenv("XDG_RUNTIME_DIR", QByteArray());
        else if (m_folder)
            qunsetenv("XDG_RUNTIME_DIR");
    }
    StartRuntimeFolder(const StartRuntimeFolder &) = delete;
    StartRuntimeFolder &operator=(const StartRuntimeFolder &) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_wasSet = false;
};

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
    auto runtimeFolder = std::make_unique<StartRuntimeFolder>();
    QApplication app(argc, argv);
    runtimeFolder.reset();
    // Reading the installed fonts is the largest part of a start: it goes on
    // while the windows are built.
    const std::jthread fonts = readFontsMeanwhile();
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
