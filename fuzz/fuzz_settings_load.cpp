// Any bytes as the settings file of a fresh program started offscreen: the
// load either applies what it can or shows its message; it never crashes,
// never hangs and never leaves a window off the screen.
#include "FuzzFiles.h"

#include "app/Simulator.h"
#include "console/frmCtl.h"
#include "panel/Form1.h"
#include "reslib/Prompts.h"

#include <QApplication>

namespace {

class QuietPrompts : public Prompts {
public:
    bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
    void inform(QWidget *, const QString &, const QString &, Icon) override {}
};

const QRect Screen(0, 0, 1024, 768);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzFile(QStringLiteral("MT-12.in4"), data, size);
    QuietPrompts prompts;
    SimulatorServices s;
    s.prompts = &prompts;
    s.modelNumber = QStringLiteral("MT-12");
    s.programFolder = fuzzFolder().path();
    s.screenRect = [] { return Screen; };
    s.endProgram = [] {};
    Simulator sim(s);
    sim.start();
    FUZZ_CHECK(sim.panel()->frameGeometry().intersects(Screen));
    FUZZ_CHECK(sim.console()->frameGeometry().intersects(Screen));
    return 0;
}
