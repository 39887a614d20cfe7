/*
 * Starts the whole simulator for each test and checks what stands right after the start and what
 * closing a window does. A fixture hands the simulator its prompts, clock, screen size and end
 * callback, so that placement, dates and answers don't depend on the machine. Tests set the
 * scripted answer before they close a window, then read back the recorded questions and the count
 * of program ends.
 */
#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/frmCtl.h"
#include "controls/K_Degit.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "reslib/Prompts.h"

#include <QPushButton>
#include <QTest>

namespace {

class ScriptedPrompts : public Prompts {
public:
    bool answer = false;
    QStringList asked;
    // Records before answering, as "title|text", so one list shows both the wording and how often
    // the user was asked.
    bool askYesNo(QWidget *, const QString &title, const QString &text) override {
        asked << title + QLatin1Char('|') + text;
        return answer;
    }
    void inform(QWidget *, const QString &, const QString &, Icon) override {}
};

struct Fixture {
    ScriptedPrompts prompts;
    int ended = 0;
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    // Declared last and so destroyed first: the services hold pointers to the prompts and the
    // clock, and the end callback writes to the counter.
    std::unique_ptr<Simulator> sim;

    explicit Fixture(QRect screen = QRect(0, 0, 1280, 800)) {
        SimulatorServices s;
        s.prompts = &prompts;
        s.modelNumber = QStringLiteral("X");
        // Captured by value, since the constructor's parameter is gone when a later call asks for
        // the screen.
        s.screenRect = [screen] { return screen; };
        s.endProgram = [this] { ++ended; };
        s.clock = &clock;
        sim = std::make_unique<Simulator>(s);
        sim->start();
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the test by the "_data" ending; renaming just one of them loses
    // the rows.
    void windowsAndPlacement_data();
    void windowsAndPlacement();
    void keypadKeys();
    void defaults();
    void exitAnsweredNo();
    void exitAnsweredYes();
    void boardCloseAsksTheSameQuestion();
};

void TestStartup::windowsAndPlacement_data() {
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1280x800") << QRect(0, 0, 1280, 800);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080);
}

void TestStartup::windowsAndPlacement() {
    QFETCH(QRect, screen);
    Fixture f(screen);
    Form1 *panel = f.sim->panel();
    frmCtl *console = f.sim->console();

    QCOMPARE(panel->windowTitle(), QStringLiteral("ミルトア - 型番:X"));
    QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(panel->size(), QSize(529, 282));
    QCOMPARE(panel->pos(), QPoint(0, 0));
    QCOMPARE(panel->mask(), QRegion(0, 0, 529, 282));
    QVERIFY(panel->isVisible());

    QCOMPARE(console->windowTitle(), QStringLiteral("集中操作盤"));
    QCOMPARE(console->size(), QSize(353, 173));
    QCOMPARE(console->minimumSize(), console->maximumSize());
    QVERIFY(console->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(console->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(console->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Tool is made of several type bits, so the masked type is compared whole; a plain window
    // would pass a mere & test.
    QCOMPARE(console->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
    QVERIFY(console->isVisible());
    // The frame counts too, so title bar and borders end inside the screen. For 1280x800 both
    // corners are (1279, 799).
    QCOMPARE(console->frameGeometry().bottomRight(), screen.bottomRight());

    QCOMPARE(f.sim->optionsDialog()->windowTitle(), QStringLiteral("オプション"));
    QVERIFY(!f.sim->optionsDialog()->isVisible());
}

void TestStartup::keypadKeys() {
    Fixture f;
    frmCtl *console = f.sim->console();
    for (int i = 0; i < frmCtl::KeyCount; ++i) {
        QPushButton *key =
            console->findChild<QPushButton *>(QStringLiteral("CommandButton1_%1").arg(i));
        QVERIFY(key);
        QCOMPARE(key, console->key(i));
        QCOMPARE(key->width(), 30);
        QCOMPARE(key->height(), i == 0 ? 27 : 26);
        QCOMPARE(key->mask(), console->keyRegion(i));
    }
    const QRegion shape = frmCtl::keyShape();
    // Both corner points belong to the rectangle: columns 2 to 27 and rows 2 to 24, 26 by 23
    // pixels.
    QCOMPARE(shape.boundingRect(), QRect(QPoint(2, 2), QPoint(27, 24)));
    QVERIFY(!shape.contains(QPoint(2, 2))); // rounded corner
    QVERIFY(shape.contains(QPoint(3, 2)));
    QVERIFY(!shape.contains(QPoint(28, 10))); // right edge is exclusive
    QCOMPARE(console->key(10)->text(), QStringLiteral("系統"));
    QCOMPARE(console->key(11)->text(), QStringLiteral("区間"));
}

void TestStartup::defaults() {
    Fixture f;
    const Options &o = f.sim->options();
    QCOMPARE(o.TicketNumberStyle, ListIndex(0));
    QCOMPARE(o.StopNameFontMode, ListIndex(-1));
    QCOMPARE(o.TsugiwaMode, ListIndex(-1));
    QCOMPARE(o.TsugiwaFontMode, ListIndex(-1));
    QCOMPARE(o.InfoDigits.DataValue.CellIndex, ListIndex(0));
    QCOMPARE(o.DigitLitColor, RGB(248, 210, 114));
    // Red sits in the low byte: 248 is F8, 210 is D2, 114 is 72.
    QCOMPARE(o.DigitLitColor, Colour(0x72D2F8));
    // Taken from the fixture's clock, whatever day the test runs.
    QCOMPARE(o.TicketFixedDate, QStringLiteral("2026/12/20"));
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(f.sim->panel()->Degit(k)->Value(), QVariant(qint16(0)));
    // Rows count from 1, and the current row is 1 even while no row is loaded.
    QCOMPARE(f.sim->route().CurrentRow, qint16(1));
    QCOMPARE(f.sim->route().RowCount, qint16(0));
    QVERIFY(f.sim->optionsDialog()->customColours() == CustomColours{});
    const QStringList styles = OptionLists::ticketNumberStyles();
    QCOMPARE(styles.size(), 12);
    QCOMPARE(styles[0], QStringLiteral("1,2,3... 12 （既定の表示）"));
    QCOMPARE(styles[1], QStringLiteral("0,1,2... 11"));
    QCOMPARE(styles[11], QStringLiteral("(無地)、2,3... 12"));
}

void TestStartup::exitAnsweredNo() {
    Fixture f;
    f.prompts.answer = false;
    QVERIFY(!f.sim->console()->close());
    QCOMPARE(f.prompts.asked,
             QStringList{QStringLiteral("ミルトアの終了確認|ミルトアを終了しますか？")});
    QCOMPARE(f.ended, 0);
    QVERIFY(f.sim->console()->isVisible());
    QVERIFY(f.sim->panel()->isVisible());
    QCOMPARE(f.sim->panel()->mask(), QRegion(0, 0, 529, 282));
}

void TestStartup::exitAnsweredYes() {
    Fixture f;
    f.prompts.answer = true;
    QVERIFY(f.sim->console()->close());
    QCOMPARE(f.ended, 1);
    QVERIFY(f.sim->ended());
    // The mask covered the full board while running; an empty one means it was taken off.
    QVERIFY(f.sim->panel()->mask().isEmpty());
    // No further question from any window once the program ends.
    f.sim->panel()->close();
    // Two windows were closed, yet there was one question and one end.
    QCOMPARE(f.prompts.asked.size(), 1);
    QCOMPARE(f.ended, 1);
}

void TestStartup::boardCloseAsksTheSameQuestion() {
    Fixture f;
    f.prompts.answer = false;
    QVERIFY(!f.sim->panel()->close());
    QCOMPARE(f.prompts.asked.size(), 1);
    QVERIFY(f.sim->panel()->isVisible());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
