// Cost of the settings file: its bytes alone, and a whole load (read and
// applied to the windows) and save on a started program.
#include "app/Simulator.h"
#include "console/BacklightGroup.h"
#include "options/frmOption.h"
#include "persist/mdlIniIoEx.h"
#include "reslib/Prompts.h"
#include "settings/SettingsCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The path is joined to MT_TEST_DATA at build time, so the run does not depend on the working
// directory.
QByteArray fullFile() {
    QFile file(QStringLiteral(MT_TEST_DATA "/settings/full.in4"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Answers yes at once and swallows messages, so no dialog can stop a timed run to wait for a user.
class QuietPrompts : public Prompts {
public:
    bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
    void inform(QWidget *, const QString &, const QString &, Icon) override {}
};

// The file is read before the loop, so only the parse and the write back to bytes are timed.
void decodeAndEncode(benchmark::State &state) {
    const QByteArray bytes = fullFile();
    for (auto _ : state) {
        const QByteArray back = SettingsCodec::toBytes(SettingsCodec::fromBytes(bytes));
        benchmark::DoNotOptimize(back.constData());
    }
}
BENCHMARK(decodeAndEncode)->Unit(benchmark::kMicrosecond);

// A started program whose folder holds the full settings file.
struct Started {
    // Members are destroyed in reverse order: io goes before the windows of sim it works on, sim
    // before the prompts it points to, and the folder last.
    QTemporaryDir dir;
    QuietPrompts prompts;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<mdlIniIoEx> io;

    Started() {
        QFile file(dir.filePath(QStringLiteral("MT-12.in4")));
        file.open(QIODevice::WriteOnly);
        file.write(fullFile());
        // Closing flushes the bytes to disk before any LoadSettings can read them.
        file.close();
        SimulatorServices s;
        s.prompts = &prompts;
        s.modelNumber = QStringLiteral("MT-12");
        s.screenRect = [] { return QRect(0, 0, 1024, 768); };
        sim = std::make_unique<Simulator>(s);
        sim->start();
        IniIoServices services;
        services.prompts = &prompts;
        services.location = {dir.path(), QStringLiteral("MT-12"), QString()};
        // One fixed screen keeps the result independent of the monitors of the machine.
        services.screens = [] { return QList<QRect>{QRect(0, 0, 1024, 768)}; };
        io = std::make_unique<mdlIniIoEx>(*sim->panel(), *sim->console(), *sim->backlight(),
                                          sim->options(), sim->optionsDialog()->customColours(),
                                          std::move(services));
    }
};

// Start-up stays outside the loop. From the second pass on, the same values are applied to windows
// that already hold them.
void loadAndApply(benchmark::State &state) {
    Started program;
    for (auto _ : state)
        program.io->LoadSettings();
}
BENCHMARK(loadAndApply)->Unit(benchmark::kMicrosecond);

void save(benchmark::State &state) {
    Started program;
    // Loading first makes the saves work on the values of the full file, not on those of a fresh
    // start.
    program.io->LoadSettings();
    for (auto _ : state)
        program.io->SaveSettings();
}
BENCHMARK(save)->Unit(benchmark::kMicrosecond);

} // namespace
