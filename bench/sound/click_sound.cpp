// Clicks that ask for a sound or a voice, for bench/sound/run.sh: the program
// is started as the shipped one starts (its real sound module and device),
// and once both windows show, the probe clicks as a user would and prints
// the steady clock (CLOCK_MONOTONIC, µs) just before each click, one
// "<what> <µs>" a line, then ends without the exit question:
//   click_sound key SOUND          the keypad key 7 (its sound is SOUND):
//                                  "first", the first sound after start-up,
//                                  then "warm", the same click 3 s later
//   click_sound tape DATA_FOLDER   route 1 of the folder's sample data set
//                                  and reset, then the tape's 送り: "first",
//                                  the first voice, ■, and 送り again: "next"
// MT_CLICK_AT: ms from both windows showing to the first click (1000).
#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "console/frmCtl.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

qint64 nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void clickAndTell(QWidget *button, const char *what) {
    if (!button || !button->isEnabled()) {
        std::fprintf(stderr, "click_sound: %s cannot be clicked\n", what);
        std::_Exit(1);
    }
    std::printf("%s %lld\n", what, nowUs());
    std::fflush(stdout);
    QTest::mouseClick(button, Qt::LeftButton);
}

void key(QWidget *to, Qt::Key k) {
    QTest::keyClick(to, k);
}

// Runs `then` `ms` after both windows show their first frame.
void whenShown(Simulator &sim, int ms, std::function<void()> then) {
    auto *poll = new QTimer(&sim);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, &sim, [&sim, poll, ms, then] {
        for (QWidget *w :
             {static_cast<QWidget *>(sim.console()), static_cast<QWidget *>(sim.panel())})
            if (!w->windowHandle() || !w->windowHandle()->isExposed())
                return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(ms, &sim, then);
    });
    poll->start();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: click_sound key SOUND | tape DATA_FOLDER\n");
        return 2;
    }
    const bool tape = qstrcmp(argv[1], "tape") == 0;
    const QString given = QString::fromLocal8Bit(argv[2]);
    prepareApplication();
    Simulator sim(realServices());
    sim.start();
    // As a settings file read at start-up would leave them.
    if (tape) {
        sim.options().FareDataFolder = given;
        sim.options().BroadcastDataFolder = given;
    } else {
        sim.options().ResetSound = given;
    }
    const int at = qEnvironmentVariableIntValue("MT_CLICK_AT") > 0
                       ? qEnvironmentVariableIntValue("MT_CLICK_AT")
                       : 1000;
    frmCtl *console = sim.console();
    const auto button = [console](const char *name) {
        return console->findChild<QPushButton *>(QLatin1String(name));
    };
    const auto end = [] {
        std::fflush(stdout);
        std::_Exit(0); // no exit question, no settings written
    };
    if (!tape) {
        whenShown(sim, at, [&] {
            clickAndTell(button("CommandButton1_7"), "first");
            // Once the first has died away (a MIDI note rings on after its
            // end): a sound that starts while another plays is heard after
            // what is queued, which is not this figure.
            QTimer::singleShot(3000, &sim, [&] {
                clickAndTell(button("CommandButton1_7"), "warm");
                QTimer::singleShot(1500, &sim, end);
            });
        });
        return QApplication::exec();
    }
    // The route is set a moment before the first voice: 1 系統, 1 区間,
    // リセット, and the three seconds of the lamp test.
    whenShown(sim, 100, [&] {
        key(console, Qt::Key_1);
        key(console, Qt::Key_K);
        key(console, Qt::Key_1);
        key(console, Qt::Key_S);
        key(console, Qt::Key_Return);
        // The tape's buttons are enabled once the reset has loaded the list.
        auto *poll = new QTimer(&sim);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, &sim, [&, poll] {
            if (!button("cmdTapeNext") || !button("cmdTapeNext")->isEnabled())
                return;
            poll->stop();
            QTimer::singleShot(at, &sim, [&] {
                clickAndTell(button("cmdTapeNext"), "first");
                QTimer::singleShot(2500, &sim, [&] {
                    QTest::mouseClick(button("cmdTapeStop"), Qt::LeftButton);
                    QTimer::singleShot(700, &sim, [&] {
                        clickAndTell(button("cmdTapeNext"), "next");
                        QTimer::singleShot(2500, &sim, end);
                    });
                });
            });
        });
        poll->start();
    });
    return QApplication::exec();
}
