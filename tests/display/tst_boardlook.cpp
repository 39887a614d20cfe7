// The options onto the board: the strip's style, the fare cells' row and the
// digit colours, as the window, the settings load and the renderer take them.
#include "display/BoardLook.h"

#include <QTest>

class TestBoardLook : public QObject {
    Q_OBJECT
private slots:
    void stripStyle_data();
    void stripStyle();
    void fareCells();
};

void TestBoardLook::stripStyle_data() {
    QTest::addColumn<qint16>("bold"); // StopNameBold and TsugiwaBold as stored
    QTest::addColumn<qint16>("mode"); // TsugiwaMode as stored
    QTest::addColumn<bool>("shownBold");
    QTest::addColumn<qint16>("shownMode");
    QTest::newRow("first start") << qint16(0) << qint16(-1) << false << qint16(0);
    QTest::newRow("checked, small は") << qint16(1) << qint16(1) << true << qint16(1);
    QTest::newRow("greyed, same size") << qint16(2) << qint16(2) << false << qint16(2);
    QTest::newRow("mode past the list") << qint16(1) << qint16(3) << true << qint16(0);
}

void TestBoardLook::stripStyle() {
    QFETCH(qint16, bold);
    QFETCH(qint16, mode);
    QFETCH(bool, shownBold);
    QFETCH(qint16, shownMode);
    Options o;
    o.StopNameBackColor = 0x010203;
    o.StopNameForeColor = 0x040506;
    o.StopNameFontMode = -1;
    o.StopNameBold = bold;
    o.TsugiwaMode = mode;
    o.TsugiwaColor = 0x070809;
    o.TsugiwaFontMode = 3;
    o.TsugiwaBold = bold;
    const ChimeiStyle s = BoardLook::stripStyle(o);
    QCOMPARE(s.backColor, quint32(0x010203));
    QCOMPARE(s.foreColor, quint32(0x040506));
    QCOMPARE(s.fontMode, qint16(-1)); // passed on as it is
    QCOMPARE(s.fontBold, shownBold);
    QCOMPARE(s.tsugiwaMode, shownMode);
    QCOMPARE(s.tsugiwaColor, quint32(0x070809));
    QCOMPARE(s.tsugiwaFontMode, qint16(3));
    QCOMPARE(s.tsugiwaBold, shownBold);
}

void TestBoardLook::fareCells() {
    Options o;
    o.DigitBackColor = 0x1E140A;
    o.DigitUnlitColor = 0x3C3228;
    o.DigitLitColor = 0x0000FF;
    QVERIFY(BoardLook::digitColours(o) == (BoardLook::DigitColours{0x1E140A, 0x3C3228, 0x0000FF}));
    const Degit::Look look = BoardLook::fareCellLook(o);
    QCOMPARE(look.keta, 3);
    QCOMPARE(look.degitSize, 2);
    QCOMPARE(look.degitStyle, 1);
    QCOMPARE(look.backColor, quint32(0x1E140A));
    QCOMPARE(look.baseForeColor, quint32(0x3C3228));
    QVERIFY(look.rule == Degit::currentCreationRule());
}

QTEST_GUILESS_MAIN(TestBoardLook)
#include "tst_boardlook.moc"
