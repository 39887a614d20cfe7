// SetChimei of 20 characters never drawn before, in a process of its own (no
// cache of ours nor of the font engine has seen them). The program is started
// as the shipped one starts, left alone for MT_COLD_AT ms (1000 unless set),
// and then the board's strip is timed. Prints, in microseconds:
//   <first SetChimei after start-up> <a second name of 20 other characters>
//   <a third name of 20 other characters, prepared as a reset prepares a route's>
#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "controls/ChimeiCtl_DX.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    prepareApplication();
    Simulator simulator(realServices());
    simulator.start();
    ChimeiCtl_DX *ctl = simulator.panel()->ChimeiCtl();
    // Forty different characters: neither name shares one with the other.
    const QString first = QStringLiteral("県立総合運動公園陸上競技場東口停留所前駅");
    const QString second = QStringLiteral("市民会館中央病院北通三丁目商店街西端橋寺");
    const QString third = QStringLiteral("緑町新田港湾川原宮森桜坂本郷岩井沢野辺谷");
    const int at = qEnvironmentVariableIntValue("MT_COLD_AT") > 0
                       ? qEnvironmentVariableIntValue("MT_COLD_AT")
                       : 1000;
    QTimer::singleShot(at, &app, [&] {
        QElapsedTimer t;
        t.start();
        ctl->SetChimei(first);
        const double a = double(t.nsecsElapsed()) / 1e3;
        t.restart();
        ctl->SetChimei(second);
        const double b = double(t.nsecsElapsed()) / 1e3;
        ctl->prepareNames({third});
        QTimer::singleShot(200, &app, [&, a, b] {
            QElapsedTimer u;
            u.start();
            ctl->SetChimei(third);
            const double c = double(u.nsecsElapsed()) / 1e3;
            std::printf("%.0f %.0f %.0f\n", a, b, c);
            std::fflush(stdout);
            std::_Exit(0); // no exit question, no settings written
        });
    });
    return QApplication::exec();
}
