// chimei_shots OUT_DIR
// Screenshots of the board window, read back from the X server, while a
// 20-character name scrolls at Speed 5 and at Speed 200 on a clock that this
// program steps from one planned frame to the next (as the frame timer does),
// so that two builds show the same positions at the same shots. Writes
// OUT_DIR/speed<S>-<frame>.png and prints the strip's left position of each.
// Not a benchmark: for comparing what two builds put on the screen.
#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "base/Clock.h"
#include "controls/ChimeiCtl_DX.h"
#include "panel/Form1.h"

#include "ProbeTiming.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    prepareApplication();
    Simulator simulator(realServices());
    simulator.start();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    ChimeiCtl_DX *ctl = simulator.panel()->ChimeiCtl();
    waitMs(3500);

    SteppedClock clock;
    ctl->setClock(&clock);
    QWidget *board = ctl->window();
    const QString name = QStringLiteral("県立総合運動公園陸上競技場前東口停留所前");
    // Frames to shoot: early, in the middle, past the wrap and its pause.
    const QList<int> shots = {0, 1, 2, 5, 17, 40, 46, 47, 48, 60, 100, 160, 161, 300};
    for (int speed : {5, 200}) {
        ctl->setSpeed(static_cast<qint16>(speed));
        ctl->SetChimei(name);
        for (int frame = 0; frame <= shots.last(); ++frame) {
            if (frame > 0) {
                clock.step(std::max<qint64>(1, ctl->scrollModel().wakeAt() - clock.steadyMs()));
                ctl->advanceScroll();
            }
            QCoreApplication::processEvents();
            if (!shots.contains(frame))
                continue;
            const QPixmap shot = board->screen()->grabWindow(board->winId());
            const QString file = QStringLiteral("%1/speed%2-%3.png").arg(out).arg(speed).arg(frame);
            shot.save(file);
            std::printf("speed %d frame %d at %lld ms: left %.3f\n", speed, frame,
                        static_cast<long long>(clock.steadyMs()), double(ctl->stripLeft()));
        }
    }
    std::fflush(stdout);
    std::_Exit(0); // no exit question, no settings written
}
