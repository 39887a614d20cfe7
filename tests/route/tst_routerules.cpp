// The pure rules of route entry, the display update and stepping.
#include "route/RouteRules.h"

#include <QTest>

using namespace RouteRules;

// QTest stores column values through Qt's meta-type system, so addColumn and QFETCH need this type
// known there. The key sequences of keypad_data and the cell lists of fares_data both travel this
// way.
Q_DECLARE_METATYPE(QList<int>)

class TestRouteRules : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must be changed together.
    void keypad_data();
    void keypad();
    void section_data();
    void section();
    void fares_data();
    void fares();
    void lateNight_data();
    void lateNight();
    void infoNumbers();
    void infoNumbersLaterWins();
    void badIndexesWriteNothing();
    void steps_data();
    void steps();
    void stepSound_data();
    void stepSound();
    void ticketDate();
    void resetMessage();
};

namespace {
// These key codes share one int list with the digits 0 to 9, so a data row reads as the keys
// pressed in order.
constexpr int K = KeyRoute;   // 系統
constexpr int S = KeySection; // 区間

// Fills Fares from index 0 and leaves the later columns at their defaults. The first value is
// therefore the fare for section 1, and the list must not be longer than the array.
FareRow rowWithFares(std::initializer_list<int> fares) {
    FareRow row;
    int k = 0;
    for (int f : fares)
        row.Fares[static_cast<size_t>(k++)] = static_cast<qint16>(f);
    return row;
}

// Cells count from 1, so element 0 of the array is skipped. An invalid QVariant means that no
// write reached the cell; it becomes -99, a value none of the fares here use, to tell it from a
// written 0.
QList<int> numbers(const std::array<QVariant, CellCount + 1> &cells) {
    QList<int> out;
    for (int k = 1; k <= CellCount; ++k)
        out << (cells[static_cast<size_t>(k)].isValid() ? cells[static_cast<size_t>(k)].toInt()
                                                        : -99);
    return out;
}
} // namespace

void TestRouteRules::keypad_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("onRoute");
    // The sixth digit is dropped. It does not push the first one out, which would give "23456".
    QTest::newRow("six route digits keep five") << QList<int>{K, 1, 2, 3, 4, 5, 6} << "12345"
                                                << "" << true;
    QTest::newRow("four section digits keep three") << QList<int>{S, 1, 2, 3, 4} << ""
                                                    << "123" << false;
    // A fresh KeypadEntry already has the section as its target, so digits count before either key
    // is pressed.
    QTest::newRow("digits at start go to the section") << QList<int>{4, 2} << ""
                                                       << "42" << false;
    // The route is kept as text, so its leading zeros survive, and moving on to the section leaves
    // it untouched.
    QTest::newRow("route then section") << QList<int>{K, 0, 0, 0, 4, 2, S, 7} << "00042"
                                        << "7" << false;
    QTest::newRow("系統 starts the route afresh") << QList<int>{K, 9, 9, K, 1} << "1"
                                                  << "" << true;
    // The 1 and 2 land in the section first, then the key clears them, so only the 3 remains.
    QTest::newRow("区間 starts the section afresh") << QList<int>{1, 2, S, 3} << ""
                                                    << "3" << false;
    QTest::newRow("区間 keeps the route") << QList<int>{K, 5, S} << "5"
                                          << "" << false;
}

// One entry takes the whole sequence, because the meaning of a digit depends on the keys before
// it.
void TestRouteRules::keypad() {
    QFETCH(QList<int>, keys);
    KeypadEntry entry;
    for (int key : keys)
        entry.press(key);
    QTEST(entry.route, "route");
    QTEST(entry.section, "section");
    QFETCH(bool, onRoute);
    QCOMPARE(entry.target == KeypadTarget::Route, onRoute);
}

// The result stays within 1 to 300: empty text and any spelling of zero give 1, and larger numbers
// are cut to 300.
void TestRouteRules::section_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("section");
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("000") << "000" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("007") << "007" << 7;
    QTest::newRow("300") << "300" << 300;
    QTest::newRow("301") << "301" << 300;
    QTest::newRow("999") << "999" << 300;
    // Digits are read up to the first other character, so 12x gives 12 and does not fall back to
    // 1.
    QTest::newRow("leading number of a damaged text") << "12x" << 12;
}

void TestRouteRules::section() {
    QFETCH(QString, text);
    QTEST(int(sectionFromText(text)), "section");
}

void TestRouteRules::fares_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QList<int>>("cells");
    // Cells not written show -99.
    QTest::newRow("section 1") << 1
                               << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    // The section is also the first cell written. Cell 5 takes Fares[4], which is 50, and cells 1
    // to 4 are left alone.
    QTest::newRow("section 5") << 5
                               << QList<int>{-99, -99, -99, -99, 50, 60, 70, 80, 90, 100, 110, 120};
    QTest::newRow("section 12") << 12 << QList<int>{-99, -99, -99, -99, -99, -99,
                                                    -99, -99, -99, -99, -99, 120};
    // There are twelve cells, so a section of 13 starts past the last one and no fare is written.
    QTest::newRow("section 13") << 13 << QList<int>(12, -99);
}

void TestRouteRules::fares() {
    QFETCH(int, section);
    // Thirteen fares for twelve cells: the 130 must not appear in any expected list.
    const FareRow row = rowWithFares({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130});
    RouteState route;
    route.Section = static_cast<qint16>(section);
    // Default information options add no writes, so every write checked below is a fare.
    const QList<CellWrite> writes = displayWrites(row, 3, route, InfoDigitsOptions{}, false);
    QTEST(numbers(finalCells(writes)), "cells");
    // Written from Section upwards, in order.
    for (int i = 1; i < writes.size(); ++i)
        QCOMPARE(writes[i].cell, writes[i - 1].cell + 1);
}

void TestRouteRules::lateNight_data() {
    QTest::addColumn<int>("fare");
    QTest::addColumn<bool>("late");
    QTest::addColumn<int>("shown");
    QTest::newRow("230 late") << 230 << true << 460;
    QTest::newRow("230 day") << 230 << false << 230;
    // -1 is exempt from doubling, but other negative fares are not: -300 below becomes -600.
    QTest::newRow("-1 late stays -1") << -1 << true << -1;
    QTest::newRow("0 late stays 0") << 0 << true << 0;
    QTest::newRow("16383 late") << 16383 << true << 32766;
    // Twice 16384 is 32768, one more than a qint16 can hold. The doubling has to be done, and the
    // result carried, in a wider type.
    QTest::newRow("16384 late goes beyond 16 bits") << 16384 << true << 32768;
    QTest::newRow("32767 late") << 32767 << true << 65534;
    QTest::newRow("-300 late") << -300 << true << -600;
}

// With section 1 the single fare goes to cell 1, so that cell alone shows the effect of the
// late-night flag.
void TestRouteRules::lateNight() {
    QFETCH(int, fare);
    QFETCH(bool, late);
    RouteState route;
    route.Section = 1;
    const auto cells = finalCells(displayWrites(rowWithFares({fare}), 1, route, {}, late));
    QTEST(cells[1].toInt(), "shown");
}

void TestRouteRules::infoNumbers() {
    FareRow row = rowWithFares({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    row.Fares[2] = 230; // column 3
    row.TicketNumber = 17;
    RouteState route;
    route.Section = 1;
    route.RouteNumber = QStringLiteral("00123");
    InfoDigitsOptions info;
    // Each pair holds 1 and a cell index counted from 0, so {1, 0} is cell 1 and {1, 3} is cell 4.
    info.StopOrder = {1, 0};
    info.StopOrderFromZero = 1;
    info.TicketNumber = {1, 1};
    info.RouteNumber = {1, 2};
    info.DataValue = {1, 3};
    // The column index counts from 0 too: 2 picks Fares[2], the 230 set above.
    info.DataValueColumnIndex = 2;

    // Row 7 counted from zero shows 6. The late-night flag is on, so cell 5, which no information
    // number claims, shows its fare 5 doubled to 10, while the 230 in cell 4 stays as it is.
    auto cells = finalCells(displayWrites(row, 7, route, info, true));
    QCOMPARE(cells[1].toInt(), 6); // from zero
    QCOMPARE(cells[2].toInt(), 17);
    QCOMPARE(cells[3].typeId(), QMetaType::QString);
    QCOMPARE(cells[3].toString(), QStringLiteral("00123")); // leading zeros kept
    QCOMPARE(cells[4].toInt(), 230);                        // never doubled
    QCOMPARE(cells[5].toInt(), 10);                         // fares doubled elsewhere

    info.StopOrderFromZero = 0;
    cells = finalCells(displayWrites(row, 7, route, info, false));
    QCOMPARE(cells[1].toInt(), 7);
    InfoDigitsOptions order;
    order.StopOrder = {1, 0};
    order.StopOrderFromZero = 1;
    // The first row counted from zero gives 0, and that 0 must still replace the fare 1 in the
    // same cell.
    cells = finalCells(displayWrites(row, 1, route, order, false));
    QCOMPARE(cells[1].toInt(), 0);

    // Information numbers are written whatever the section.
    route.Section = 13;
    // Section 13 leaves no fares, so the four writes are exactly the four information numbers,
    // beginning with the stop order in cell 1.
    const QList<CellWrite> writes = displayWrites(row, 7, route, info, false);
    QCOMPARE(writes.size(), 4);
    QCOMPARE(writes[0].cell, 1);
}

// Every number is aimed at cell 1. finalCells keeps the last write to a cell, so the order in
// which displayWrites emits them decides what shows: fare, stop order, ticket number, route
// number, data value. Reordering those writes changes the display.
void TestRouteRules::infoNumbersLaterWins() {
    FareRow row = rowWithFares({100});
    row.TicketNumber = 5;
    RouteState route;
    route.Section = 1;
    route.RouteNumber = QStringLiteral("42");
    InfoDigitsOptions info;
    info.StopOrder = {1, 0};
    info.TicketNumber = {1, 0};
    QCOMPARE(finalCells(displayWrites(row, 9, route, info, false))[1].toInt(), 5);
    info.RouteNumber = {1, 0};
    QCOMPARE(finalCells(displayWrites(row, 9, route, info, false))[1].toString(),
             QStringLiteral("42"));
    info.DataValue = {1, 0};
    info.DataValueColumnIndex = 0;
    // The data value wins last. It is the fare 100 again, but not doubled, although the late-night
    // flag is on.
    QCOMPARE(finalCells(displayWrites(row, 9, route, info, true))[1].toInt(), 100);
}

void TestRouteRules::badIndexesWriteNothing() {
    const FareRow row = rowWithFares({100});
    RouteState route;
    // Section 13 suppresses the fares, so an empty list proves that no information number was
    // written.
    route.Section = 13;
    InfoDigitsOptions info;
    info.StopOrder = {1, -1};
    // Index 12 would be cell 13, one past the last cell.
    info.TicketNumber = {1, 12};
    info.RouteNumber = {1, -1};
    // The target cell is valid here, so only the source column can stop this write.
    info.DataValue = {1, 0};
    info.DataValueColumnIndex = -1;
    QVERIFY(displayWrites(row, 1, route, info, false).isEmpty());
    info.DataValueColumnIndex = 150;
    QVERIFY(displayWrites(row, 1, route, info, false).isEmpty());
    // 149 is the last valid column. The same options now give one write, which shows that the two
    // refusals before came from the column index.
    info.DataValueColumnIndex = 149;
    QCOMPARE(displayWrites(row, 1, route, info, false).size(), 1);
}

void TestRouteRules::steps_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("target"); // 0 = nothing happens
    QTest::newRow("back from 2") << 0 << 2 << 10 << 1;
    QTest::newRow("back on row 1") << 0 << 1 << 10 << 0;
    QTest::newRow("forward") << 1 << 3 << 10 << 4;
    QTest::newRow("forward on the last row") << 1 << 10 << 10 << 0;
    // Only standing exactly on the last row stops a forward step. Row 20 of 10 is already past it
    // and goes on to 21.
    QTest::newRow("forward past a smaller new row count") << 1 << 20 << 10 << 21;
    QTest::newRow("forward with no rows") << 1 << 1 << 0 << 2;
    // Row 301 is a fixed upper end, whatever the row count says.
    QTest::newRow("forward on row 301") << 1 << 301 << 0 << 0;
    QTest::newRow("forward on row 301 of a full table") << 1 << 301 << 301 << 0;
    QTest::newRow("back from 301") << 0 << 301 << 301 << 300;
}

void TestRouteRules::steps() {
    QFETCH(int, direction);
    QFETCH(int, row);
    QFETCH(int, rowCount);
    QFETCH(int, target);
    RouteState route;
    route.CurrentRow = static_cast<qint16>(row);
    route.RowCount = static_cast<qint16>(rowCount);
    const std::optional<qint16> next = stepTarget(static_cast<StepDirection>(direction), route);
    // A target of 0 stands for an empty optional, which works because no step leads to row 0.
    QCOMPARE(next.has_value(), target != 0);
    if (next)
        QCOMPARE(int(*next), target);
}

void TestRouteRules::stepSound_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("file"); // "-" for no sound
    QTest::newRow("always") << 0 << 2 << 7 << "always.wav";
    // Values 1 to 3 pick ValueFiles[value - 1]; any other value gives no sound, not a default
    // file.
    QTest::newRow("by column, 1") << 1 << 2 << 1 << "one.wav";
    QTest::newRow("by column, 2") << 1 << 2 << 2 << "two.wav";
    QTest::newRow("by column, 3") << 1 << 2 << 3 << "three.wav";
    QTest::newRow("by column, 0") << 1 << 2 << 0 << "-";
    QTest::newRow("by column, 4") << 1 << 2 << 4 << "-";
    QTest::newRow("by column, -1") << 1 << 2 << -1 << "-";
    // The value 2 would name two.wav, so the silence comes from the missing column alone.
    QTest::newRow("no column chosen") << 1 << -1 << 2 << "-";
    QTest::newRow("last column") << 1 << 149 << 2 << "two.wav";
}

void TestRouteRules::stepSound() {
    QFETCH(int, rule);
    QFETCH(int, column);
    QFETCH(int, value);
    StepSoundOptions o;
    o.Rule = static_cast<StepSoundRule>(rule);
    o.ColumnIndex = static_cast<ListIndex>(column);
    o.AlwaysFile = QStringLiteral("always.wav");
    o.ValueFiles = {QStringLiteral("one.wav"), QStringLiteral("two.wav"),
                    QStringLiteral("three.wav")};
    FareRow row;
    // For column -1 the value is put at index 0, which keeps the array access in range and checks
    // that the rule does not read column 0 instead.
    row.Fares[static_cast<size_t>(column < 0 ? 0 : column)] = static_cast<qint16>(value);
    const std::optional<QString> file = stepSoundFile(o, row);
    QTEST(file.value_or(QStringLiteral("-")), "file");
}

// A fixed date is returned exactly as typed. The other two modes format the given day as
// month-day-year, so 7 March 2026 becomes 03-07-2026.
void TestRouteRules::ticketDate() {
    const QDate day(2026, 3, 7);
    QCOMPARE(heldTicketDate(TicketDateMode::FixedDate, QStringLiteral("2025/01/02"), day),
             QStringLiteral("2025/01/02"));
    QCOMPARE(heldTicketDate(TicketDateMode::PrintDate, QStringLiteral("2025/01/02"), day),
             QStringLiteral("03-07-2026"));
    QCOMPARE(heldTicketDate(TicketDateMode::RouteSetDate, QStringLiteral(""), day),
             QStringLiteral("03-07-2026"));
}

// Error 53 has its own sentence and discards the text passed in; 76 shows that text unchanged.
void TestRouteRules::resetMessage() {
    QCOMPARE(resetErrorMessage(53, QStringLiteral("x")),
             QStringLiteral("指定した系統のデータがありません..."));
    QCOMPARE(resetErrorMessage(76, QStringLiteral("パスが見つかりません。")),
             QStringLiteral("パスが見つかりません。"));
}

// Runs under QCoreApplication, so no display is needed. The moc include must follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRouteRules)
#include "tst_routerules.moc"
