// The route operation inside the whole program: the console's controls reach
// the simulator's route, and the real lamp-test wait serves no user input.
#include "RouteFixture.h"

#include "app/Simulator.h"
#include "base/ByteString.h"
#include "console/TapeGroup.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "panel/Form1.h"
#include "panel/LampTestWaitLoop.h"
#include "reslib/Dlg100.h"
#include "sound/MciCommand.h"
#include "sound/SpeechEngine.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestRouteWiring : public QObject {
    Q_OBJECT
private slots:
    void resetAndStepThroughTheProgram();
    void boardThroughAResetAndTheClear();
    void tapeStepsTheDisplay();
    void lampTestWaitServesNoInput();
    void soundsAndDialogsGoWhereTheProgramIsTold();
};

namespace {
struct Program : RecordedServices {
    QTemporaryDir dir;
    QStringList spoken;
    std::unique_ptr<Simulator> sim;

    explicit Program(bool realTape = false) {
        SimulatorServices s = services(QStringLiteral("X"));
        if (realTape) {
            // The program's own tape loads the lists, with a voice that only listens.
            s.announcements = nullptr;
            s.speechEngine = [this] {
                return std::unique_ptr<SpeechEngine>(std::make_unique<ListeningEngine>(&spoken));
            };
        }
        sim = std::make_unique<Simulator>(s);
        sim->start();
        sim->options().FareDataFolder = dir.path();
    }
    void click(const QString &name) {
        auto *b = sim->console()->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
};
} // namespace

void TestRouteWiring::resetAndStepThroughTheProgram() {
    Program p;
    {
        QList<FareRow> rows(4);
        for (int r = 0; r < 4; ++r) {
            rows[r].StopName = QStringLiteral("停留所%1").arg(r + 1);
            rows[r].Fares[0] = static_cast<qint16>(100 * (r + 1));
        }
        QFile f(p.dir.filePath(QStringLiteral("5.hy3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(DataIo::encodeFareFile(rows));
    }
    p.sim->options().ResetSound = QStringLiteral("key.wav");
    p.click(QStringLiteral("CommandButton1_10"));
    p.click(QStringLiteral("CommandButton1_5"));
    p.click(QStringLiteral("CommandButton1_11"));
    p.click(QStringLiteral("CommandButton1_1"));
    p.click(QStringLiteral("Command1_1"));
    QVERIFY2(p.prompts.texts.isEmpty(), qPrintable(p.prompts.texts.join(QLatin1Char('|'))));
    QCOMPARE(p.sim->route().RouteNumber, QStringLiteral("5"));
    QCOMPARE(p.sim->route().RowCount, qint16(4));
    QCOMPARE(p.sim->fareTable().row(2).StopName, QStringLiteral("停留所2"));
    QCOMPARE(p.wait.waits, QList<int>{3000});
    QCOMPARE(p.announcements.loads.size(), 1);
    QCOMPARE(p.sound.plays.first().file, QStringLiteral("key.wav"));
    p.click(QStringLiteral("Command2_1"));
    QCOMPARE(p.sim->route().CurrentRow, qint16(2));

    // A missing route is told in a box with the program's title.
    p.click(QStringLiteral("CommandButton1_10"));
    p.click(QStringLiteral("CommandButton1_9"));
    p.click(QStringLiteral("Command1_1"));
    QCOMPARE(p.prompts.titles, QStringList{QStringLiteral("ミルトア")});
    QCOMPARE(p.prompts.texts, QStringList{QStringLiteral("指定した系統のデータがありません...")});
    QCOMPARE(p.sim->route().CurrentRow, qint16(2));
}

namespace {
// The strip picture a fresh strip of the same size draws for a name.
QImage stripFor(const ChimeiCtl_DX *like, const QString &name, qint16 tsugiwa) {
    ChimeiCtl_DX reference;
    reference.resize(like->size());
    reference.setBackColor(like->BackColor());
    reference.setForeColor(like->ForeColor());
    reference.setTsugiwaMode(tsugiwa);
    reference.SetChimei(name);
    return reference.stripImage();
}
} // namespace

void TestRouteWiring::boardThroughAResetAndTheClear() {
    Program p;
    {
        QList<FareRow> rows(3);
        for (int r = 0; r < 3; ++r) {
            rows[r].StopName = QStringLiteral("停留所%1").arg(r + 1);
            for (int k = 0; k < 12; ++k)
                rows[r].Fares[k] = static_cast<qint16>(100 * (r + 1) + 10 * k);
        }
        QFile f(p.dir.filePath(QStringLiteral("1.hy3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(DataIo::encodeFareFile(rows));
    }
    Form1 *board = p.sim->panel();
    ChimeiCtl_DX *strip = board->ChimeiCtl();
    QStringList litDuringWait;
    QImage stripDuringWait;
    p.wait.during = [&] {
        for (int k = 1; k <= 12; ++k)
            litDuringWait << board->Degit(k)->shownText();
        stripDuringWait = strip->stripImage();
    };
    p.click(QStringLiteral("CommandButton1_10"));
    p.click(QStringLiteral("CommandButton1_1"));
    p.click(QStringLiteral("Command1_1"));
    QCOMPARE(litDuringWait, QStringList(12, QString(board->Degit(1)->Keta(), QLatin1Char('8'))));
    QCOMPARE(stripDuringWait, stripFor(strip, QStringLiteral("系統選別中"), 0));
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(board->Degit(k)->Value().toInt(), 100 + 10 * (k - 1));
    QCOMPARE(board->Degit(3)->shownText().trimmed(), QStringLiteral("120"));
    QCOMPARE(strip->stripImage(), stripFor(strip, QStringLiteral("停留所1"), 0));

    p.click(QStringLiteral("Command2_1"));
    QCOMPARE(board->Degit(1)->Value().toInt(), 200);
    QCOMPARE(strip->stripImage(), stripFor(strip, QStringLiteral("停留所2"), strip->TsugiwaMode()));

    // The clear blanks cells, strip and clock.
    board->TimeDegit(0)->show();
    board->Timer1()->start();
    board->Timer1_Timer();
    p.click(QStringLiteral("Check1"));
    QVERIFY(!board->Timer1()->isActive());
    QCOMPARE(board->TimeDegit(0)->Value().toString(), QString());
    QCOMPARE(board->TimeDegit(1)->Value().toString(), QString());
    QVERIFY(!board->Degit(1)->shownText().contains(QLatin1Char('2')));
    QCOMPARE(board->Degit(1)->Value().toString(), QString());
    QCOMPARE(strip->stripImage(), stripFor(strip, QString(), strip->TsugiwaMode()));
    // Released: the clock runs again since it is shown; the stop comes back.
    p.click(QStringLiteral("Check1"));
    QVERIFY(board->Timer1()->isActive());
    QCOMPARE(board->Degit(1)->Value().toInt(), 200);
    QCOMPARE(strip->stripImage(), stripFor(strip, QStringLiteral("停留所2"), strip->TsugiwaMode()));
    // With the clock hidden the release leaves its timer off.
    board->TimeDegit(0)->hide();
    p.click(QStringLiteral("Check1"));
    p.click(QStringLiteral("Check1"));
    QVERIFY(!board->Timer1()->isActive());
}

void TestRouteWiring::tapeStepsTheDisplay() {
    Program p(true);
    p.sim->options().BroadcastDataFolder = p.dir.path();
    {
        QList<FareRow> rows(3);
        for (int r = 0; r < 3; ++r)
            rows[r].Fares[0] = static_cast<qint16>(100 * (r + 1));
        QFile f(p.dir.filePath(QStringLiteral("5.hy3")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(DataIo::encodeFareFile(rows));
        QFile list(p.dir.filePath(QStringLiteral("5tp.csv")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(Cp932::encode(QStringLiteral("発車します。,0,0\r\n次は二番目です。,1,0\r\n")));
    }
    TapeGroup *tape = p.sim->tapeGroup();
    QVERIFY(tape);
    QCOMPARE(tape->parentWidget(), p.sim->console());
    QVERIFY(tape->tape().SpeechAvailable());
    p.click(QStringLiteral("CommandButton1_10"));
    p.click(QStringLiteral("CommandButton1_5"));
    p.click(QStringLiteral("Command1_1"));
    QVERIFY(p.prompts.texts.isEmpty());
    QCOMPARE(tape->tape().list().rowCount, 2);
    QVERIFY(tape->nextButton()->isEnabled());
    QTest::mouseClick(tape->nextButton(), Qt::LeftButton);
    QCOMPARE(p.sim->route().CurrentRow, qint16(1)); // the first row asks no step
    QTest::mouseClick(tape->nextButton(), Qt::LeftButton);
    QCOMPARE(p.sim->route().CurrentRow, qint16(2));
    QCOMPARE(p.sim->panel()->Degit(1)->Value().toInt(), 200);
    QTest::mouseClick(tape->backButton(), Qt::LeftButton);
    QCOMPARE(p.sim->route().CurrentRow, qint16(2)); // back to row 1 of the list: no step

    // The display clear switches the group, its release brings it back.
    p.click(QStringLiteral("Check1"));
    QVERIFY(!tape->isEnabled());
    p.click(QStringLiteral("Check1"));
    QVERIFY(tape->isEnabled());
}

namespace {
struct RecordingMci : MciDevice {
    QStringList sent;
    int send(const QString &c) override {
        sent << c;
        return 0;
    }
    void sleep(int) override {}
};
struct CountingDigitDialog : DigitDialogService {
    int calls = 0;
    qint32 run(QWidget *, qint16, qint16 &, qint16 &, qint16 &) override {
        ++calls;
        return 0;
    }
};
} // namespace

void TestRouteWiring::soundsAndDialogsGoWhereTheProgramIsTold() {
    // The sound player sends to the device the program was given, naming
    // the channels after its model number; the board's cells open the
    // digit dialog it was given.
    RecordingMci mci;
    CountingDigitDialog dialog;
    RecordingPrompts prompts;
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.wav"));
    QFile f(key);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    SimulatorServices s;
    s.prompts = &prompts;
    s.digitDialog = &dialog;
    s.mci = &mci;
    s.modelNumber = QStringLiteral("LK-400.v2");
    s.screenRect = [] { return QRect(0, 0, 1280, 800); };
    s.endProgram = [] {};
    s.clock = &clock;
    s.speechEngine = [] { return std::unique_ptr<SpeechEngine>(); };
    Simulator sim(s);
    sim.start();
    QCOMPARE(
        mci.sent,
        (QStringList{QStringLiteral("close LK-400.v2S1"), QStringLiteral("close LK-400.v2S2"),
                     QStringLiteral("close LK-400.v2S3"), QStringLiteral("close LK-400.v2S4")}));
    mci.sent.clear();
    sim.options().ResetSound = key;
    auto *digit = sim.console()->findChild<QPushButton *>(QStringLiteral("CommandButton1_7"));
    QVERIFY(digit);
    QTest::mouseClick(digit, Qt::LeftButton);
    QVERIFY2(mci.sent.contains(QStringLiteral("play LK-400.v2S1 from 0")),
             qPrintable(mci.sent.join(QLatin1Char('|'))));
    QTest::mouseDClick(sim.panel()->Degit(3), Qt::LeftButton);
    QCOMPARE(dialog.calls, 1);
}

void TestRouteWiring::lampTestWaitServesNoInput() {
    // Timers and painting go on during the wait; the wait lasts its time.
    // (Window-system input is held back by the loop's flag; offscreen tests
    // cannot inject such input, the end-to-end run under Xvfb does.)
    QWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int timerRuns = 0;
    QTimer::singleShot(10, [&] {
        ++timerRuns;
        w.update();
    });
    EventLoopWait wait;
    QElapsedTimer elapsed;
    elapsed.start();
    wait.wait(150);
    QVERIFY(elapsed.elapsed() >= 140);
    QCOMPARE(timerRuns, 1);

    // A close request (the window system's, or one made from code) waits
    // until the wait is over and the handler that waited has returned.
    QTimer::singleShot(10, [&] { QCoreApplication::postEvent(&w, new QCloseEvent); });
    QTimer::singleShot(20, [&] { w.close(); });
    wait.wait(100);
    QVERIFY(w.isVisible());
    QTRY_VERIFY(!w.isVisible());
}

QTEST_MAIN(TestRouteWiring)
#include "tst_routewiring.moc"
