// The console worked from the computer's keyboard: each key presses the
// button it stands for, whichever control holds the focus, and each button's
// tooltip names its key.
#include "console/ConsoleKeys.h"
#include "console/TapeGroup.h"
#include "console/frmCtl.h"
#include "model/Options.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using ConsoleKeys::Action;
using ConsoleKeys::Press;
// A test data column keeps its values in QVariant, so Press has to be a known metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Press)

class TestConsoleKeys : public QObject {
    Q_OBJECT
private slots:
    void keyTable_data();
    void keyTable();
    void entryResetAndSteps();
    void keysReachTheConsoleThroughAFocusedList();
    void disabledButtonsIgnoreTheirKeys();
    void tooltipsNameTheKeys();
};

namespace {
// Stands in for the sound output and drops every request, so the console can be worked without
// playing anything.
struct Silence : SoundPort {
    void PlaySoundFile(const QString &, const QString &, bool, int) override {}
};

// A fresh console for each test, so no entry or frame order leaks from one to the next. Members
// are built in the order declared: sound and options must stay above window, which is constructed
// from them and destroyed first.
struct Console {
    Silence sound;
    Options options = Options::defaults(QDate(2026, 12, 20));
    frmCtl window{sound, options};
    // Reads a display by its widget's object name, so display(0) is the text of Label2_0. In these
    // tests 0 shows the route and 2 the section. The index must belong to an existing label, since
    // the lookup result is used directly.
    QString display(int i) const {
        return window.findChild<QLabel *>(QStringLiteral("Label2_%1").arg(i))->text();
    }
};
} // namespace

// Each row gives a key with its modifiers and the press expected from it. Key and modifiers travel
// as plain int and are turned back into Qt flags in keyTable. An empty Press{} means the console
// leaves the key alone.
void TestConsoleKeys::keyTable_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Press>("press");
    const int none = Qt::NoModifier;
    QTest::newRow("0") << int(Qt::Key_0) << none << Press{Action::Digit, 0};
    // The keypad modifier has to be let through, or the keypad's digits would be lost along with
    // real chords such as Ctrl+1.
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier)
                              << Press{Action::Digit, 7};
    QTest::newRow("K") << int(Qt::Key_K) << none << Press{Action::Route};
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << int(Qt::KeypadModifier)
                              << Press{Action::Route};
    // Many layouts need Shift to type an asterisk, so Shift must not turn the key into a foreign
    // chord.
    QTest::newRow("shift *") << int(Qt::Key_Asterisk) << int(Qt::ShiftModifier)
                             << Press{Action::Section};
    QTest::newRow("S") << int(Qt::Key_S) << none << Press{Action::Section};
    QTest::newRow("Return") << int(Qt::Key_Return) << none << Press{Action::Reset};
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                  << Press{Action::Reset};
    QTest::newRow("Right") << int(Qt::Key_Right) << none << Press{Action::StepForward};
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << Press{Action::StepForward};
    QTest::newRow("Up") << int(Qt::Key_Up) << none << Press{Action::StepBack};
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << Press{Action::StepBack};
    QTest::newRow("B") << int(Qt::Key_B) << none << Press{Action::TapeBack};
    QTest::newRow("N") << int(Qt::Key_N) << none << Press{Action::TapeForward};
    QTest::newRow("M") << int(Qt::Key_M) << none << Press{Action::TapeStop};
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << Press{Action::DisplayClear};
    QTest::newRow("O") << int(Qt::Key_O) << none << Press{Action::Options};
    QTest::newRow("F2") << int(Qt::Key_F2) << none << Press{Action::SwapEntryFrame};
    // The window manager's and the application's own chords stay theirs.
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << Press{};
    // The 1 key alone is a digit, so it is the Ctrl modifier that must make this no press.
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << Press{};
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << Press{};
    QTest::newRow("X") << int(Qt::Key_X) << none << Press{};
}

void TestConsoleKeys::keyTable() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Press, press);
    const Press got = ConsoleKeys::pressFor(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(got.action), int(press.action));
    // The digit is compared for presses without one too, so pressFor must leave it at the default
    // of Press there.
    QCOMPARE(got.digit, press.digit);
}

// Works one console through a whole session. Later steps build on earlier ones: the signal counts
// add up, and the section entered at the start is looked at again after F2, so the order of the
// blocks matters.
void TestConsoleKeys::entryResetAndSteps() {
    Console c;
    frmCtl &w = c.window;
    QSignalSpy resets(&w, &frmCtl::resetRequested);
    QSignalSpy steps(&w, &frmCtl::stepRequested);
    QSignalSpy clears(&w, &frmCtl::displayClearToggled);
    // 系統 1 2 on the main row, 区間 3 on the keypad, then Enter.
    QTest::keyClick(&w, Qt::Key_K);
    // K has chosen the route, so the digits that follow are appended to it: 1 then 2 gives "12".
    // The asterisk then turns entry to the section, and 3 lands there without touching the route.
    QTest::keyClick(&w, Qt::Key_1);
    QTest::keyClick(&w, Qt::Key_2);
    QTest::keyClick(&w, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(&w, Qt::Key_3, Qt::KeypadModifier);
    QCOMPARE(c.display(0), QStringLiteral("12"));
    QCOMPARE(c.display(2), QStringLiteral("3"));
    QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(resets.size(), 1);
    // The signal carries the route first and the section second, as the texts on display.
    QCOMPARE(resets.at(0), (QList<QVariant>{QStringLiteral("12"), QStringLiteral("3")}));

    // Stepping is off in a new console, and the arrow keys would send nothing without this call.
    w.enableStepping();
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_PageDown);
    QTest::keyClick(&w, Qt::Key_Left);
    QCOMPARE(steps.size(), 3);
    QCOMPARE(steps.at(0).at(0).value<StepDirection>(), StepDirection::Forward);
    QCOMPARE(steps.at(1).at(0).value<StepDirection>(), StepDirection::Forward);
    QCOMPARE(steps.at(2).at(0).value<StepDirection>(), StepDirection::Back);
    // A key held down steps once.
    QVERIFY(w.consoleKey(Qt::Key_Right, Qt::NoModifier, true));
    // The call above returned true, so the repeat counts as handled, yet the number of steps stays
    // at 3.
    QCOMPARE(steps.size(), 3);

    QTest::keyClick(&w, Qt::Key_Delete);
    QTest::keyClick(&w, Qt::Key_Delete);
    QCOMPARE(clears.size(), 2);
    // The clear is a toggle and the signal carries its new state: the first Delete turns it on,
    // the second off.
    QCOMPARE(clears.at(0).at(0).toBool(), true);
    QCOMPARE(clears.at(1).at(0).toBool(), false);

    // F2 brings the digit lists to the front: Enter resets from them (no
    // selection, no text) and the digits are the keypad's no more. The frame
    // behind, covered whole, is hidden.
    auto *lists = w.findChild<QFrame *>(QStringLiteral("Frame1_0"));
    // The number in the frame's name is the one frontEntryFrame and hiddenEntryFrame return: 0 for
    // the lists, 1 for the keypad, which starts in front.
    auto *keypad = w.findChild<QFrame *>(QStringLiteral("Frame1_1"));
    QVERIFY(lists->isHidden());
    QVERIFY(!keypad->isHidden());
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.frontEntryFrame(), 0);
    QCOMPARE(w.hiddenEntryFrame(), 1);
    QVERIFY(!lists->isHidden());
    QVERIFY(keypad->isHidden());
    QTest::keyClick(&w, Qt::Key_4);
    // The section still reads 3, not 34: the digit was not entered while the keypad frame is
    // hidden.
    QCOMPARE(c.display(2), QStringLiteral("3"));
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(resets.size(), 2);
    QCOMPARE(resets.at(1), (QList<QVariant>{QString(), QString()}));
}

void TestConsoleKeys::keysReachTheConsoleThroughAFocusedList() {
    Console c;
    frmCtl &w = c.window;
    QSignalSpy resets(&w, &frmCtl::resetRequested);
    // A digit list that took the focus from a click would read digits and
    // Enter itself; the console's keys come first.
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List2_0"));
    QVERIFY(list);
    // The keys are sent to the list itself, not to the window, so they arrive only if the console
    // takes them before the list does.
    QTest::keyClick(list, Qt::Key_K);
    QTest::keyClick(list, Qt::Key_7);
    QCOMPARE(c.display(0), QStringLiteral("7"));
    // A list widget jumps to the item starting with a typed character; row -1 shows that the 7
    // never got that far.
    QCOMPARE(list->currentRow(), -1);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(resets.size(), 1);
}

// Tries the keys in both states where buttons are off: a new console, then one with its route
// controls disabled. Nothing may be signalled or changed in either.
void TestConsoleKeys::disabledButtonsIgnoreTheirKeys() {
    Console c;
    frmCtl &w = c.window;
    QSignalSpy steps(&w, &frmCtl::stepRequested);
    QSignalSpy resets(&w, &frmCtl::resetRequested);
    QSignalSpy clears(&w, &frmCtl::displayClearToggled);
    // Before the first reset the steps and the clear are off.
    QTest::keyClick(&w, Qt::Key_Down);
    QTest::keyClick(&w, Qt::Key_Delete);
    QCOMPARE(steps.size(), 0);
    QCOMPARE(clears.size(), 0);
    // During a reset the entry is off as well.
    w.setRouteControlsEnabled(false);
    QTest::keyClick(&w, Qt::Key_K);
    QTest::keyClick(&w, Qt::Key_5);
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_F2);
    // Neither K nor 5 left a trace in the route display.
    QCOMPARE(c.display(0), QString());
    QCOMPARE(resets.size(), 0);
    // Frame 1 is in front from the start, so F2 was ignored as well.
    QCOMPARE(w.frontEntryFrame(), 1);
}

void TestConsoleKeys::tooltipsNameTheKeys() {
    Console c;
    // Pairs a button's object name with text its tooltip must contain. The digits are given with
    // the prefix, so the digit has to come directly after it; the other keys may stand anywhere,
    // as a button can have several. Both Command1 buttons name Enter, which resets from whichever
    // entry frame is in front.
    const QList<std::pair<const char *, const char *>> buttons = {
        {"CommandButton1_0", "キー: 0"},
        {"CommandButton1_9", "キー: 9"},
        {"CommandButton1_10", "K"},
        {"CommandButton1_11", "S"},
        {"Command1_0", "Enter"},
        {"Command1_1", "Enter"},
        {"Command2_0", "Page Up"},
        {"Command2_1", "Page Down"},
        {"Check1", "Delete"},
        {"Check2", "L"},
        {"Command4", "O"},
        {"cmdTapeBack", "B"},
        {"cmdTapeNext", "N"},
        {"cmdTapeStop", "M"},
    };
    for (const auto &[name, key] : buttons) {
        auto *w = c.window.findChild<QWidget *>(QLatin1String(name));
        // The name is passed as the message, so a failure tells which button of the loop it was.
        QVERIFY2(w, name);
        QVERIFY2(w->toolTip().startsWith(QStringLiteral("キー: ")), name);
        // The expected text holds Japanese and is read as UTF-8, while the object names above are
        // plain ASCII.
        QVERIFY2(w->toolTip().contains(QString::fromUtf8(key)), name);
    }
}

// The console is made of widgets, so this test needs the full QApplication that QTEST_MAIN sets
// up.
QTEST_MAIN(TestConsoleKeys)
#include "tst_consolekeys.moc"
