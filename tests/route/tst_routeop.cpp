// Route entry, reset, the display update, stepping and the display clear,
// driven through the console's controls with scripted services.
#include "RouteFixture.h"

#include "console/TapeGroup.h"

#include "base/AppError.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

// Every test builds its own RouteFixture, so no route, option or recorded call carries over to the
// next. The tests act through clicks on the console's widgets and read the effect from the
// fixture's recorders for sound, board, prompts, waits and tickets.
class TestRouteOp : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void digitListLook();
    void keypadThroughKeys();
    void listSounds();
    void frameDoubleClick();
    void untouchedListsLoadRouteZero();
    void leadingZeroRouteFromLists();
    void sectionTexts_data();
    void sectionTexts();
    void resetSequence();
    void ticketOfEachUpdate();
    void missingFileKeepsEverything();
    void refusalsAndFailures();
    void faresBySection();
    void lateNightThroughTheBox();
    void infoNumbersOnTheBoard();
    void prefixRule();
    void stepBounds();
    void stepSoundByColumn();
    void synchronousStepSound();
    void displayClearAndRelease();
    void optionsButton();
};

namespace {
// Widgets are looked up by object name, so renaming a control breaks these tests at run time and
// not when compiling.
QPushButton *button(frmCtl *c, const QString &name) {
    auto *b = c->findChild<QPushButton *>(name);
    Q_ASSERT(b);
    return b;
}
// Returns the text as it is at the call; call it again after a click.
QString label(frmCtl *c, const QString &name) {
    return c->findChild<QLabel *>(name)->text();
}
// Clicks a spot inside each key in the order given. Digits are their own key numbers, and KeyRoute
// and KeySection choose the field that takes the digits after them. Each click also records a key
// sound, so tests that count sounds clear the record afterwards.
void keys(frmCtl *c, std::initializer_list<int> list) {
    for (int k : list)
        QTest::mouseClick(c->key(k), Qt::LeftButton, {}, QPoint(15, 13));
}
// Pressing a field key starts that field afresh, so this can be called again for another route
// without old digits remaining. The section is the active field afterwards.
void enterOnKeypad(frmCtl *c, std::initializer_list<int> route,
                   std::initializer_list<int> section) {
    keys(c, {RouteRules::KeyRoute});
    keys(c, route);
    keys(c, {RouteRules::KeySection});
    keys(c, section);
}
// The lists show one line, so the item must be scrolled into view before its rectangle is a place
// that can be clicked. The row number equals the digit. The tests bring the list frame to the
// front and show the window first.
void selectDigit(frmCtl *c, const QString &list, int digit) {
    auto *l = c->findChild<QListWidget *>(list);
    QListWidgetItem *item = l->item(digit);
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
}
} // namespace

void TestRouteOp::startState() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    QCOMPARE(c->size(), QSize(353, 173));
    // Stepping and clearing need a loaded route, so these three start disabled; a successful reset
    // enables them.
    for (const char *name : {"Command2_0", "Command2_1", "Check1"})
        QVERIFY2(!button(c, QLatin1String(name))->isEnabled(), name);
    QVERIFY(button(c, QStringLiteral("Check1"))->isCheckable());
    QVERIFY(!button(c, QStringLiteral("Check1"))->isChecked());
    QCOMPARE(button(c, QStringLiteral("Command2_0"))->text(), QStringLiteral("データ戻し"));
    QCOMPARE(button(c, QStringLiteral("Command2_1"))->text(), QStringLiteral("データ送り"));
    QCOMPARE(button(c, QStringLiteral("Command2_0"))->size(), QSize(43, 50));
    QCOMPARE(button(c, QStringLiteral("Command2_1"))->size(), QSize(46, 50));
    QCOMPARE(button(c, QStringLiteral("Command2_1"))->palette().color(QPalette::Button),
             QColor(255, 255, 0));
    QCOMPARE(button(c, QStringLiteral("Command4"))->text(), QStringLiteral("設定..."));
    QCOMPARE(button(c, QStringLiteral("Command1_0"))->text(), QStringLiteral("リセット"));
    QCOMPARE(button(c, QStringLiteral("Command1_1"))->text(), QStringLiteral("リセット"));
    QCOMPARE(label(c, QStringLiteral("Label5")), QStringLiteral("系統設定"));
    QCOMPARE(label(c, QStringLiteral("Label6")), QStringLiteral("系　統"));
    QCOMPARE(label(c, QStringLiteral("Label7")), QStringLiteral("区間"));
    QCOMPARE(label(c, QStringLiteral("Label2_0")), QString());
    QCOMPARE(label(c, QStringLiteral("Label2_1")), QStringLiteral("-"));
    QCOMPARE(label(c, QStringLiteral("Label2_2")), QString());
    auto *display = c->findChild<QLabel *>(QStringLiteral("Label2_0"));
    QCOMPARE(display->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    // The alignment also carries a vertical flag, so the horizontal one is tested by itself.
    QVERIFY(display->alignment() & Qt::AlignRight);
    auto *lateNight = c->findChild<QCheckBox *>(QStringLiteral("Check2"));
    QCOMPARE(lateNight->text(), QStringLiteral("深夜料金"));
    QCOMPARE(lateNight->parentWidget()->objectName(), QStringLiteral("Frame6"));
    for (int i = 0; i < 5; ++i) {
        auto *list = c->findChild<QListWidget *>(QStringLiteral("List2_%1").arg(i));
        QCOMPARE(list->count(), 10);
        QCOMPARE(list->item(9)->text(), QStringLiteral("9"));
        // No selection at the start is a case of its own: it gives an empty route, which loads
        // route 0.
        QVERIFY(list->selectedItems().isEmpty());
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY(c->findChild<QListWidget *>(QStringLiteral("List3_%1").arg(i)));
    // The keypad frame is in front at start.
    QCOMPARE(c->frontEntryFrame(), 1);
    // Both entry frames cover the same rectangle, so the stacking order decides which of them the
    // user sees and clicks.
    QCOMPARE(c->entryFrame(0)->geometry(), QRect(2, -4, 133, 175));
    QCOMPARE(c->entryFrame(1)->geometry(), QRect(2, -4, 133, 175));
}

void TestRouteOp::digitListLook() {
    // Each one-line list shows its digit beside a scroll bar whose arrows
    // can be seen, with no black strip left beside the bar.
    RouteFixture f;
    frmCtl *c = f.console.get();
    // Puts the keypad behind, so the list frame is the one in front.
    c->sendEntryFrameBehind(1);
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    for (const char *name : {"List2_0", "List3_2"}) {
        auto *list = c->findChild<QListWidget *>(QLatin1String(name));
        const QImage image = list->grab().toImage();
        QScrollBar *bar = list->verticalScrollBar();
        // The bar's rectangle is moved into the coordinates of the list, because the pixels are
        // read from an image of the whole list.
        const QRect barRect(bar->mapTo(list, QPoint(0, 0)), bar->size());
        // The bar reaches the list's inner right edge.
        QCOMPARE(barRect.right(), list->width() - 1 - list->frameWidth());
        // Counts dark pixels inside the bar, leaving out its outermost columns so that a border
        // line does not pass for an arrow.
        int dark = 0;
        for (int y = barRect.top(); y <= barRect.bottom(); ++y)
            for (int x = barRect.left() + 1; x < barRect.right(); ++x)
                if (QColor(image.pixel(x, y)).lightness() < 160)
                    ++dark;
        QVERIFY2(dark > 0, name); // the arrows
        // A column is a black strip only if every pixel between the top and bottom frame is nearly
        // black; a digit's stroke or an arrow leaves lighter pixels in its column.
        for (int x = list->frameWidth(); x < list->width() - list->frameWidth(); ++x) {
            bool allBlack = true;
            for (int y = list->frameWidth(); y < list->height() - list->frameWidth(); ++y)
                allBlack = allBlack && QColor(image.pixel(x, y)).lightness() < 40;
            QVERIFY2(!allBlack,
                     qPrintable(QStringLiteral("%1 column %2").arg(QLatin1String(name)).arg(x)));
        }
    }
}

void TestRouteOp::keypadThroughKeys() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    keys(c, {3, 4});
    QCOMPARE(label(c, QStringLiteral("Label2_2")),
             QStringLiteral("34")); // digits at start: the section
    QCOMPARE(label(c, QStringLiteral("Label2_0")), QString());
    // The route holds five digits, so the 6 is dropped.
    keys(c, {RouteRules::KeyRoute, 1, 2, 3, 4, 5, 6});
    QCOMPARE(label(c, QStringLiteral("Label2_0")), QStringLiteral("12345"));
    // The section key discards the 34 typed before, and the field takes three digits: the result
    // is 123, neither 34123 nor 1234.
    keys(c, {RouteRules::KeySection, 1, 2, 3, 4});
    QCOMPARE(label(c, QStringLiteral("Label2_2")), QStringLiteral("123"));
    // Every key sounds the reset sound on S1, also the ignored ones.
    QCOMPARE(f.sound.plays.size(), 2 + 7 + 5);
    for (const auto &p : f.sound.plays) {
        QCOMPARE(p.file, QStringLiteral("key.wav"));
        QCOMPARE(p.suffix, QStringLiteral("S1"));
        QVERIFY(!p.sync);
        QCOMPARE(p.delay, 0);
    }
}

void TestRouteOp::listSounds() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    c->sendEntryFrameBehind(1);
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    selectDigit(c, QStringLiteral("List2_0"), 4);
    selectDigit(c, QStringLiteral("List3_2"), 7);
    QCOMPARE(f.sound.plays.size(), 2);
    // A digit of the route sounds like a key of the keypad; a digit of the section plays set.wav,
    // the file the reset button uses as well.
    QCOMPARE(f.sound.plays[0].file, QStringLiteral("key.wav"));
    QCOMPARE(f.sound.plays[1].file, QStringLiteral("set.wav"));
    QCOMPARE(f.sound.plays[1].suffix, QStringLiteral("S1"));
}

void TestRouteOp::frameDoubleClick() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    // On a control inside the frame: nothing.
    QTest::mouseDClick(c->findChild<QLabel *>(QStringLiteral("Label9")), Qt::LeftButton, {},
                       QPoint(2, 2));
    QCOMPARE(c->hiddenEntryFrame(), 0);
    // The point lies near the bottom left corner, on the frame itself and not on one of its
    // controls; only there does the double click swap the frames.
    QTest::mouseDClick(c->entryFrame(1), Qt::LeftButton, {}, QPoint(2, 172));
    QCOMPARE(c->hiddenEntryFrame(), 1);
    QCOMPARE(c->frontEntryFrame(), 0);
    QCOMPARE(c->childAt(QPoint(60, 100))->window(), c);
    // isAncestorOf is false for the widget itself, so a hit on the bare frame needs the second
    // condition.
    QVERIFY(c->entryFrame(0)->isAncestorOf(c->childAt(QPoint(10, 30))) ||
            c->childAt(QPoint(10, 30)) == c->entryFrame(0));
    // The same gesture on the list frame brings the keypad back, so the swap works in both
    // directions.
    QTest::mouseDClick(c->entryFrame(0), Qt::LeftButton, {}, QPoint(130, 30));
    QCOMPARE(c->hiddenEntryFrame(), 0);
    QCOMPARE(c->frontEntryFrame(), 1);
}

// With nothing selected the route text is empty and the section becomes 1. The files are still
// looked up by number, so an empty route reads 0.hy3 and the announcements of route 0, without a
// prompt.
void TestRouteOp::untouchedListsLoadRouteZero() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("0"), 3);
    QTest::mouseClick(button(f.console.get(), QStringLiteral("Command1_0")), Qt::LeftButton);
    // The prompts are joined into the failure text, so a failing run shows what the console
    // reported.
    QVERIFY2(f.prompts.texts.isEmpty(), qPrintable(f.prompts.texts.join(QLatin1Char('|'))));
    QCOMPARE(f.route.RouteNumber, QString());
    QCOMPARE(f.route.Section, qint16(1));
    QCOMPARE(f.route.RowCount, qint16(3));
    QCOMPARE(f.announcements.loads, QStringList{QStringLiteral("ann|0")});
}

void TestRouteOp::leadingZeroRouteFromLists() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("42"), 5);
    frmCtl *c = f.console.get();
    c->sendEntryFrameBehind(1);
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    // Each list holds one decimal place, the leftmost first: List2_0 takes the first 0 and List2_4
    // the 2.
    for (int i = 0; i < 5; ++i)
        selectDigit(c, QStringLiteral("List2_%1").arg(i), QStringLiteral("00042")[i].digitValue());
    // List3_2 is the units digit of the section; the two lists left untouched add nothing, so the
    // section is 2.
    selectDigit(c, QStringLiteral("List3_2"), 2);
    QTest::mouseClick(button(c, QStringLiteral("Command1_0")), Qt::LeftButton);
    QVERIFY(f.prompts.texts.isEmpty());
    // The route keeps its zeros as entered, while the fare file and the announcements are found
    // under 42.
    QCOMPARE(f.route.RouteNumber, QStringLiteral("00042"));
    QCOMPARE(f.route.Section, qint16(2));
    QCOMPARE(f.route.CurrentRow, qint16(2));
    QCOMPARE(f.announcements.loads, QStringList{QStringLiteral("ann|42")});
    QCOMPARE(f.board.chimei, QStringLiteral("停留所2"));
}

void TestRouteOp::sectionTexts_data() {
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("refused");
    QTest::newRow("000") << QList<int>{0, 0, 0} << 1 << false;
    QTest::newRow("empty") << QList<int>{} << 1 << false;
    // The section is limited to 300, one below the table's 301 rows. The route has only four rows,
    // so it is refused with a prompt, yet the section keeps the limited value.
    QTest::newRow("999") << QList<int>{9, 9, 9} << 300 << true;
}

void TestRouteOp::sectionTexts() {
    QFETCH(QList<int>, digits);
    RouteFixture f;
    f.writeRoute(QStringLiteral("7"), 4);
    frmCtl *c = f.console.get();
    keys(c, {RouteRules::KeyRoute, 7, RouteRules::KeySection});
    for (int d : digits)
        keys(c, {d});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // QTEST compares with the column of that name in the current data row.
    QTEST(int(f.route.Section), "section");
    QFETCH(bool, refused);
    QCOMPARE(f.prompts.texts.size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(f.prompts.texts[0], DataIo::sectionTooLargeMessage());
}

void TestRouteOp::resetSequence() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 6);
    f.board.mode = 2; // the strip shows the prefix
    f.options.TsugiwaMode = 2;
    frmCtl *c = f.console.get();
    QStringList logAtWait;
    // Runs while the scripted wait is in progress and copies the board's log, which separates what
    // happens before the pause from what follows it.
    f.wait.during = [&] { logAtWait = f.board.log; };
    enterOnKeypad(c, {1}, {1});
    // Drops the sounds of the keypad entry so that the reset's own sound is the only one counted.
    f.sound.plays.clear();
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);

    QCOMPARE(f.sound.plays.size(), 1);
    QCOMPARE(f.sound.plays[0].file, QStringLiteral("set.wav"));
    QCOMPARE(f.wait.waits, QList<int>{3000});
    // The message is shown with the prefix mode at 0, and the mode is put back to 2 directly after
    // it; otherwise the prefix would stand before the message.
    QStringList expected{QStringLiteral("tsugiwa 0"), QStringLiteral("chimei 系統選別中 /0"),
                         QStringLiteral("tsugiwa 2")};
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("lit %1").arg(k);
    QCOMPARE(logAtWait, expected); // all lit while waiting, the name without prefix
    // After the wait the cells are set to 0 before the fares are written. Cells below the section
    // get no fare, so this zero is what they show.
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("value %1 0").arg(k);
    expected << QStringLiteral("tsugiwa 2");
    // Row r holds r * 100 + k in cell k, so row 1 gives 101 to 112.
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("value %1 %2").arg(k).arg(100 + k);
    // The first stop's name goes out without the prefix, by the same switch to 0 and back.
    expected << QStringLiteral("tsugiwa 0") << QStringLiteral("chimei 停留所1 /0")
             << QStringLiteral("tsugiwa 2");
    QCOMPARE(f.board.log, expected);
    for (const char *name : {"Command2_0", "Command2_1", "Check1"})
        QVERIFY2(button(c, QLatin1String(name))->isEnabled(), name);
    QCOMPARE(f.op->heldTicketDate(), QStringLiteral("12-20-2026"));

    // The date is taken anew at each reset, by the mode set at that moment, so the second reset
    // holds the date in the other form.
    f.options.TicketDate = TicketDateMode::FixedDate;
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.op->heldTicketDate(), QStringLiteral("2026/12/20"));
}

void TestRouteOp::ticketOfEachUpdate() {
    // Every display update hands the ticket of its stop, dated by the
    // options' mode at that moment; the company is the console's to choose.
    RouteFixture f;
    // The ticket is ten times the row number, so ticket and stop order cannot be mistaken for each
    // other: row 3 has ticket 30 and order 3.
    f.writeRoute(QStringLiteral("7"), 4,
                 [](int r, FareRow &row) { row.TicketNumber = qint16(10 * r); });
    f.options.TicketFixedDate = QStringLiteral("2027/01/02");
    frmCtl *c = f.console.get();
    keys(c, {RouteRules::KeyRoute, 7, RouteRules::KeySection, 2});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // 61 seconds change both minute and second: 09:00:00 becomes 09:01:01.
    f.clock.step(61'000);
    f.options.TicketDate = TicketDateMode::FixedDate;
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    // Moves the clock to another day. With RouteSetDate the ticket must still carry the day of the
    // reset, 12-20-2026, while its time follows the clock.
    f.clock.set(QDateTime(QDate(2027, 3, 4), QTime(23, 59, 59)));
    f.options.TicketDate = TicketDateMode::RouteSetDate;
    QTest::mouseClick(button(c, QStringLiteral("Command2_0")), Qt::LeftButton);

    // The expected fields of one ticket; the order is the row of the stop in the table.
    struct Want {
        const char *stop;
        int ticket, order;
        const char *date, *time;
    };
    const Want want[] = {{"停留所2", 20, 2, "12-20-2026", "09:00:00"},
                         {"停留所3", 30, 3, "2027/01/02", "09:01:01"},
                         {"停留所2", 20, 2, "12-20-2026", "23:59:59"}};
    // Checked before the loop, which uses the index of each ticket in the array of expected
    // values.
    QCOMPARE(f.ticket.tickets.size(), qsizetype(std::size(want)));
    for (qsizetype k = 0; k < f.ticket.tickets.size(); ++k) {
        const TicketFields &t = f.ticket.tickets[k];
        const Want &w = want[k];
        QCOMPARE(t.stopName, QString::fromUtf8(w.stop));
        QCOMPARE(t.ticket, qint16(w.ticket));
        QCOMPARE(t.order, qint16(w.order));
        QCOMPARE(t.route, 7);
        QCOMPARE(t.date, QString::fromUtf8(w.date));
        QCOMPARE(t.time, QString::fromUtf8(w.time));
        // The route code leaves the company at -1, which a real company number can replace later.
        QCOMPARE(t.company, qint16(-1));
    }
}

void TestRouteOp::missingFileKeepsEverything() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {9}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.prompts.titles, QStringList{QStringLiteral("ミルトア")});
    QCOMPARE(f.prompts.texts, QStringList{QStringLiteral("指定した系統のデータがありません...")});
    QVERIFY(f.board.log.isEmpty());
    QVERIFY(!button(c, QStringLiteral("Command2_1"))->isEnabled());
    QCOMPARE(f.announcements.loads,
             QStringList{QStringLiteral("ann|9")}); // loaded before the fares

    // After a good route, a missing one keeps its table, row and board.
    f.writeRoute(QStringLiteral("1"), 6);
    enterOnKeypad(c, {1}, {2});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // Moves from row 2 to row 3, a row that neither section entered here would give; finding row 3
    // later proves that it was kept.
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    QCOMPARE(f.route.CurrentRow, qint16(3));
    // Emptied so that any board call made by the failing reset shows up.
    f.board.log.clear();
    enterOnKeypad(c, {8}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.prompts.texts.last(), QStringLiteral("指定した系統のデータがありません..."));
    QVERIFY(f.board.log.isEmpty());
    QCOMPARE(f.route.CurrentRow, qint16(3));
    QCOMPARE(f.route.RouteNumber, QStringLiteral("8")); // the new entry is kept
    QCOMPARE(f.table.row(3).StopName, QStringLiteral("停留所3"));
    QVERIFY(button(c, QStringLiteral("Command2_1"))->isEnabled());
}

void TestRouteOp::refusalsAndFailures() {
    RouteFixture f;
    frmCtl *c = f.console.get();
    f.writeRoute(QStringLiteral("1"), 4);
    f.writeRoute(QStringLiteral("2"), 0);
    {
        // The block closes the file, and so writes its bytes, before the console reads it. The
        // bytes 05 00 are the count 5, low byte first.
        QFile cut(f.dir.filePath(QStringLiteral("3.hy3")));
        cut.open(QIODevice::WriteOnly);
        cut.write(QByteArray::fromHex("0500")); // five rows announced, none there
    }
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    f.board.log.clear();

    enterOnKeypad(c, {2}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.prompts.texts.last(), DataIo::noRowsMessage());
    // A file without rows is refused, but its count is stored: the state says 0 rows while the
    // table keeps route 1.
    QCOMPARE(f.route.RowCount, qint16(0));

    enterOnKeypad(c, {3}, {2});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.prompts.texts.last(), AppError::describe(ErrNo::InputPastEnd));
    QCOMPARE(f.prompts.titles.last(), QStringLiteral("ミルトア"));
    // Section 2 was asked for, so a 2 here would mean that the failed load had moved the current
    // row.
    QCOMPARE(f.route.CurrentRow, qint16(1)); // kept from route 1
    QVERIFY(f.board.log.isEmpty());
    QCOMPARE(f.table.row(1).StopName, QStringLiteral("停留所1"));

    // A missing folder is told by the error's description.
    f.options.FareDataFolder = f.dir.filePath(QStringLiteral("nowhere"));
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QVERIFY(f.prompts.texts.last() != RouteRules::missingRouteMessage());
}

void TestRouteOp::faresBySection() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 20);
    frmCtl *c = f.console.get();
    for (int section : {1, 5, 13}) {
        // A fresh board for each section, so the values seen come from this reset and not from the
        // previous round.
        f.board = RecordingBoard{};
        keys(c, {RouteRules::KeySection});
        if (section >= 10)
            keys(c, {section / 10});
        keys(c, {section % 10});
        keys(c, {RouteRules::KeyRoute, 1});
        QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
        QCOMPARE(int(f.route.CurrentRow), section);
        for (int k = 1; k <= 12; ++k) {
            // Fares start at the cell of the section. For section 5, cell 4 shows 0 and cell 5
            // shows 505; for section 13 all twelve cells show 0.
            const int expected = k < section ? 0 : section * 100 + k;
            QCOMPARE(f.board.cell(k), expected);
        }
    }
    // Cells below the section keep whatever they showed.
    f.board.cells[1] = 777;
    f.board.cells[5] = 777;
    // Sets the section directly, without a reset that would blank the cells. The step goes from
    // row 13 to row 14, so cell 5 becomes 14 * 100 + 5 = 1405, while cell 1, below the section,
    // keeps 777.
    f.route.Section = 5;
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    QCOMPARE(f.board.cell(1), 777);
    QCOMPARE(f.board.cell(5), 1405);
}

void TestRouteOp::lateNightThroughTheBox() {
    RouteFixture f;
    // Row 2 gets the special values: an ordinary fare, the -1 that must not be doubled, a zero,
    // and a fare whose double exceeds 16 bits. The other fares keep the fixture's pattern.
    f.writeRoute(QStringLiteral("1"), 4, [](int r, FareRow &row) {
        if (r == 2) {
            row.Fares[0] = 230;
            row.Fares[1] = -1;
            row.Fares[2] = 0;
            row.Fares[3] = 20000;
        }
    });
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    auto *box = c->findChild<QCheckBox *>(QStringLiteral("Check2"));
    // Clicks near the left edge, where the check box draws its mark, at half the height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QCOMPARE(f.board.cell(1), 101); // ticking does nothing by itself
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    // The step redraws the cells with the box ticked: 230 becomes 460, and the ordinary 205 in
    // cell 5 becomes 410.
    QCOMPARE(f.board.cell(1), 460);
    QCOMPARE(f.board.cell(2), -1);
    QCOMPARE(f.board.cell(3), 0);
    QCOMPARE(f.board.cell(4), 40000); // beyond 16 bits, shown as computed
    QCOMPARE(f.board.cell(5), 410);
}

void TestRouteOp::infoNumbersOnTheBoard() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("123"), 10);
    // The second number of each pair is the cell counted from 0: the stop order goes to cell 1,
    // the route to cell 3 and the data value to cell 4.
    f.options.InfoDigits.StopOrder = {1, 0};
    f.options.InfoDigits.StopOrderFromZero = 1;
    f.options.InfoDigits.RouteNumber = {1, 2};
    f.options.InfoDigits.DataValue = {1, 3};
    f.options.InfoDigits.DataValueColumnIndex = 2;
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {0, 0, 1, 2, 3}, {6});
    c->findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(true);
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QCOMPARE(f.route.CurrentRow, qint16(6));
    // Row 6 counted from zero is 5. Cells 1, 3 and 4 lie below section 6, so these numbers appear
    // where no fare is written.
    QCOMPARE(f.board.cell(1), 5);
    QCOMPARE(f.board.cells[3], QVariant(QStringLiteral("00123")));
    // Column index 2 is the third fare, 6 * 100 + 3. Cell 7 shows an ordinary fare of the same
    // row, 607, doubled to 1214.
    QCOMPARE(f.board.cell(4), 603); // the data value undoubled
    QCOMPARE(f.board.cell(7), 1214);
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    QCOMPARE(f.board.cell(1), 6);
}

void TestRouteOp::prefixRule() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 4);
    f.options.TsugiwaMode = 1;
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // The filter leaves out the message shown during the reset, which is also sent as a name.
    QCOMPARE(f.board.log.filter(QStringLiteral("chimei 停留所")).last(),
             QStringLiteral("chimei 停留所1 /0"));
    QCOMPARE(f.board.mode, qint16(1)); // back to the option's mode afterwards
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    // Row 2 is sent with the prefix on and without switching the mode, so the name is the last
    // entry.
    QCOMPARE(f.board.log.last(), QStringLiteral("chimei 停留所2 /1"));
    QTest::mouseClick(button(c, QStringLiteral("Command2_0")), Qt::LeftButton);
    // Back on row 1 the prefix is switched off around the name, so the last entry is the mode
    // being restored.
    QCOMPARE(f.board.log.last(), QStringLiteral("tsugiwa 1"));
    QVERIFY(f.board.log.contains(QStringLiteral("chimei 停留所1 /0")));
}

void TestRouteOp::stepBounds() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 3);
    f.options.StepSound.AlwaysFile = QStringLiteral("step.wav");
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // From here on only the steps can add to the records; an empty record proves that a step at
    // the edge did nothing.
    f.sound.plays.clear();
    f.board.log.clear();
    QTest::mouseClick(button(c, QStringLiteral("Command2_0")), Qt::LeftButton); // row 1: silent
    QVERIFY(f.sound.plays.isEmpty());
    QVERIFY(f.board.log.isEmpty());
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    QCOMPARE(f.route.CurrentRow, qint16(3));
    QCOMPARE(f.sound.plays.size(), 2);
    QCOMPARE(f.sound.plays[0].file, QStringLiteral("step.wav"));
    QCOMPARE(f.sound.plays[0].suffix, QStringLiteral("S2"));
    f.sound.plays.clear();
    f.board.log.clear();
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton); // last row: silent
    QCOMPARE(f.route.CurrentRow, qint16(3));
    QVERIFY(f.sound.plays.isEmpty());
    QVERIFY(f.board.log.isEmpty());

    // The tape's steps run whether or not the buttons are usable; never past 301.
    f.route.RowCount = 0;
    // With a row count of 0 the end of the route no longer stops the steps, so the capacity of the
    // table must; 400 steps from row 3 would otherwise go far past row 301.
    for (int i = 0; i < 400; ++i)
        f.op->step(StepDirection::Forward);
    QCOMPARE(f.route.CurrentRow, qint16(301));
}

void TestRouteOp::stepSoundByColumn() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 5, [](int r, FareRow &row) {
        // One value for each of the five rows. The four steps land on 2, 0, 4 and 3: value n plays
        // file n, 0 plays nothing, and 4 has no file because there are three.
        const int values[] = {0, 2, 0, 4, 3};
        row.Fares[2] = static_cast<qint16>(values[r - 1]);
    });
    f.options.StepSound.Rule = StepSoundRule::ByColumn;
    f.options.StepSound.ColumnIndex = 2;
    f.options.StepSound.ValueFiles = {QStringLiteral("v1.wav"), QStringLiteral("v2.wav"),
                                      QStringLiteral("v3.wav")};
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    f.sound.plays.clear();
    QStringList played;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
        // Taking the entry out leaves the record empty, so a silent step is noted as a dash and
        // not as the previous sound.
        played << (f.sound.plays.isEmpty() ? QStringLiteral("-") : f.sound.plays.takeFirst().file);
        QCOMPARE(f.board.cell(1), (i + 2) * 100 + 1); // the fares change anyway
    }
    QCOMPARE(played, (QStringList{QStringLiteral("v2.wav"), QStringLiteral("-"),
                                  QStringLiteral("-"), QStringLiteral("v3.wav")}));
    f.options.StepSound.ColumnIndex = -1; // a damaged setting: no sound, no end
    QTest::mouseClick(button(c, QStringLiteral("Command2_0")), Qt::LeftButton);
    QVERIFY(f.sound.plays.isEmpty());
    // The step itself still happens, from row 5 back to row 4; only the sound is left out.
    QCOMPARE(f.route.CurrentRow, qint16(4));
}

void TestRouteOp::synchronousStepSound() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 4);
    f.options.StepSound.AlwaysFile = QStringLiteral("chime.wav");
    frmCtl *c = f.console.get();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // The sound setting is read at each step, so it can change without another reset. The two
    // steps go to rows 2 and 3.
    for (bool sync : {true, false}) {
        f.options.StepSound.Sync = sync;
        f.sound.plays.clear();
        const int before = f.board.cell(1);
        QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
        QCOMPARE(f.sound.plays.size(), 1);
        QCOMPARE(f.sound.plays[0].sync, sync);
        // The sound is started (and, when synchronous, has ended) before the
        // fares change.
        QCOMPARE(f.sound.plays[0].cell1AtPlay, before);
        // One row further adds 100 to each cell of the fixture's pattern.
        QCOMPARE(f.board.cell(1), before + 100);
    }
}

void TestRouteOp::displayClearAndRelease() {
    // The argument makes speech available, which the tape group needs in order to be enabled.
    RouteFixture f(true);
    f.writeRoute(QStringLiteral("1"), 4);
    frmCtl *c = f.console.get();
    QWidget &tape = *c->tapeGroup();
    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    QTest::mouseClick(button(c, QStringLiteral("Command2_1")), Qt::LeftButton);
    f.board.log.clear();
    QVERIFY(tape.isEnabled()); // speech is available

    QPushButton *clear = button(c, QStringLiteral("Check1"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(clear->isChecked());
    // Clearing blanks the name, puts out the twelve cells and then stops the clock, in this order.
    QStringList expected{QStringLiteral("chimei  /0")};
    for (int k = 1; k <= 12; ++k)
        expected << QStringLiteral("unlit %1").arg(k);
    expected << QStringLiteral("clock stop");
    QCOMPARE(f.board.log, expected);
    for (const char *name : {"Command1_0", "Command1_1", "Command2_0", "Command2_1"})
        QVERIFY2(!button(c, QLatin1String(name))->isEnabled(), name);
    QVERIFY(!c->entryFrame(0)->isEnabled() && !c->entryFrame(1)->isEnabled());
    QVERIFY(!c->findChild<QFrame *>(QStringLiteral("Frame6"))->isEnabled());
    QVERIFY(!c->findChild<QCheckBox *>(QStringLiteral("Check2"))->isEnabled());
    QVERIFY(!tape.isEnabled());
    // The tape itself is switched off, not only its group's widget.
    QVERIFY(!c->tapeGroup()->tape().groupEnabled());
    // The clear button must stay usable, as it is the way back; the options button stays usable
    // too.
    QVERIFY(clear->isEnabled());
    QVERIFY(button(c, QStringLiteral("Command4"))->isEnabled());

    // Released with speech available and the late-night box ticked meanwhile.
    c->findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(true);
    f.board.log.clear();
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(!clear->isChecked());
    QCOMPARE(f.board.log.first(), QStringLiteral("clock resume"));
    QCOMPARE(f.board.chimei, QStringLiteral("停留所2"));
    // The release draws row 2 again with the box as it is now, so cell 1 shows 201 doubled.
    QCOMPARE(f.board.cell(1), 402);
    QCOMPARE(f.route.CurrentRow, qint16(2));
    for (const char *name : {"Command1_1", "Command2_0", "Command2_1"})
        QVERIFY2(button(c, QLatin1String(name))->isEnabled(), name);
    QVERIFY(c->findChild<QFrame *>(QStringLiteral("Frame6"))->isEnabled());
    QVERIFY(tape.isEnabled());

    // Without speech the tape stays off after the release.
    RouteFixture quiet;
    frmCtl *q = quiet.console.get();
    quiet.writeRoute(QStringLiteral("1"), 4);
    enterOnKeypad(q, {1}, {1});
    QTest::mouseClick(button(q, QStringLiteral("Command1_1")), Qt::LeftButton);
    QTest::mouseClick(button(q, QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(button(q, QStringLiteral("Check1")), Qt::LeftButton);
    QVERIFY(!q->speechAvailable());
    QVERIFY(!q->tapeGroup()->isEnabled());
}

void TestRouteOp::optionsButton() {
    RouteFixture f;
    f.writeRoute(QStringLiteral("1"), 4);
    frmCtl *c = f.console.get();
    bool disabledMeanwhile = false;
    // Queued before the click because the click does not return until the dialog closes. The timer
    // fires in the dialog's own event loop, notes that both windows are disabled, and closes it.
    QTimer::singleShot(0, &f.dialog, [&] {
        disabledMeanwhile = !f.panel.isEnabled() && !c->isEnabled();
        f.dialog.accept();
    });
    QTest::mouseClick(button(c, QStringLiteral("Command4")), Qt::LeftButton);
    QVERIFY(disabledMeanwhile);
    QVERIFY(f.panel.isEnabled() && c->isEnabled());
    // Before the first reset row 1 has no name: the strip stays empty.
    QCOMPARE(f.board.log,
             (QStringList{QStringLiteral("chimei  /0"), QStringLiteral("chimei  /0")}));

    enterOnKeypad(c, {1}, {1});
    QTest::mouseClick(button(c, QStringLiteral("Command1_1")), Qt::LeftButton);
    // While cleared the name comes back, the cells stay blank, the controls
    // stay disabled.
    QTest::mouseClick(button(c, QStringLiteral("Check1")), Qt::LeftButton);
    // Set by hand, as the test accepts the dialog without changing an option in it.
    f.board.mode = 1; // as the dialog's OK leaves it
    f.board.log.clear();
    QTimer::singleShot(0, &f.dialog, [&] { f.dialog.accept(); });
    QTest::mouseClick(button(c, QStringLiteral("Command4")), Qt::LeftButton);
    // The name is first blanked and then sent again, so the strip takes on the new prefix mode
    // even while the display is cleared.
    QCOMPARE(f.board.log,
             (QStringList{QStringLiteral("chimei  /1"), QStringLiteral("chimei 停留所1 /1")}));
    QVERIFY(!button(c, QStringLiteral("Command2_1"))->isEnabled());
    // The lamp of cell 1 is still out: closing the dialog brought back the name without lighting
    // the cells.
    QCOMPARE(f.board.lamp[1], -1);
}

// The console consists of widgets, so this program needs the main function with a full application
// object.
QTEST_MAIN(TestRouteOp)
#include "tst_routeop.moc"
