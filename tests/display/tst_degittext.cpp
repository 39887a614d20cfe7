/*
 * Checks how a value becomes the characters of a digit row, and which drawing rule and pixel size
 * such a row gets. Two of the tests are driven by tables: the _data function declares the columns
 * and fills the rows, and the function of the same name runs once per row and fetches the columns
 * by those names. The other two call the functions directly with fixed arguments. The tests share
 * no state, and no application object is created, so the code under test has to work without one.
 */
#include "display/DegitFace.h"
#include "display/DegitText.h"

#include <QTest>

class TestDegitText : public QObject {
    Q_OBJECT
private slots:
    void display_data();
    void display();
    void readsAsNumber_data();
    void readsAsNumber();
    void creationRule();
    void geometry();
};

// The columns after value are the arguments of DegitText::display in their order. The keta column
// is an upper limit on the length, not a width to fill: 5 in a row of three is expected as "5",
// without leading blanks.
void TestDegitText::display_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("zeroMode");
    QTest::addColumn<int>("fillZero");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("keta");
    QTest::addColumn<QString>("shown");

    // A null QString compares equal to an empty one, so these rows accept either kind of empty
    // result.
    const QString none;
    // 0 in every zero mode, and as a text.
    QTest::newRow("0 mode0") << QVariant(0) << 0 << 0 << 0 << 3 << none;
    QTest::newRow("0 mode1") << QVariant(0) << 1 << 0 << 0 << 3 << "0";
    QTest::newRow("0 mode2") << QVariant(0) << 2 << 0 << 0 << 3 << none;
    QTest::newRow("0 mode3") << QVariant(0) << 3 << 0 << 0 << 3 << "0";
    QTest::newRow("0 mode-1 unchanged") << QVariant(0) << -1 << 0 << 0 << 3 << "0";
    QTest::newRow("text 00 mode0") << QVariant(QStringLiteral("00")) << 0 << 0 << 0 << 3 << none;
    QTest::newRow("text ' 0' mode2") << QVariant(QStringLiteral(" 0")) << 2 << 0 << 0 << 3 << none;
    QTest::newRow("text 00 mode1")
        << QVariant(QStringLiteral("00")) << 1 << 0 << 0 << 3 << QStringLiteral("0");
    // -1.
    QTest::newRow("-1 mode0") << QVariant(-1) << 0 << 0 << 0 << 3 << "-1";
    QTest::newRow("-1 mode1") << QVariant(-1) << 1 << 0 << 0 << 3 << "-1";
    // Mode 2 blanks a 0 but turns -1 into "0", so the 0 made from -1 must not go through the
    // blanking afterwards.
    QTest::newRow("-1 mode2") << QVariant(-1) << 2 << 0 << 0 << 3 << "0";
    QTest::newRow("-1 mode3") << QVariant(-1) << 3 << 0 << 0 << 3 << "0";
    QTest::newRow("text -1 mode2")
        << QVariant(QStringLiteral("-1")) << 2 << 0 << 0 << 3 << QStringLiteral("0");
    // The empty text: no number equals it, modes 1 and 3 turn it into 0.
    QTest::newRow("empty mode0") << QVariant(QStringLiteral("")) << 0 << 0 << 0 << 3 << none;
    QTest::newRow("empty mode1") << QVariant(QStringLiteral("")) << 1 << 0 << 0 << 3
                                 << QStringLiteral("0");
    QTest::newRow("empty mode2") << QVariant(QStringLiteral("")) << 2 << 0 << 0 << 3 << none;
    // The empty text becomes 0 before the fill is applied, so a fill of 2 gives "00".
    QTest::newRow("empty mode3 fill2")
        << QVariant(QStringLiteral("")) << 3 << 2 << 0 << 3 << QStringLiteral("00");
    // A single blank reads as no number: it stays a blank in every mode.
    for (int m = 0; m < 4; ++m)
        QTest::addRow("blank mode%d", m)
            << QVariant(QStringLiteral(" ")) << m << 0 << 0 << 3 << QStringLiteral(" ");
    QTest::newRow("blank fill3") << QVariant(QStringLiteral(" ")) << 1 << 3 << 0 << 3
                                 << QStringLiteral(" ");
    // Zero fill.
    QTest::newRow("0 mode1 fill3") << QVariant(0) << 1 << 3 << 0 << 3 << "000";
    // Blanking wins over the fill: a blanked 0 is not brought back as "000".
    QTest::newRow("0 mode0 fill3") << QVariant(0) << 0 << 3 << 0 << 3 << none;
    QTest::newRow("5 fill3") << QVariant(5) << 0 << 3 << 0 << 3 << "005";
    // The fill counts digits and the sign comes on top, so -5 with fill 3 is four characters long.
    // With a keta of 3 the cut from the left would take the sign away.
    QTest::newRow("-5 fill3 keeps sign") << QVariant(-5) << 0 << 3 << 0 << 4 << "-005";
    QTest::newRow("text ' 7' fill2")
        << QVariant(QStringLiteral(" 7")) << 0 << 2 << 0 << 3 << QStringLiteral("07");
    // A fill makes the value whole first. Halves go away from zero; rounding them to the even
    // neighbour would give 2 here.
    QTest::newRow("2.5 fill1 rounds away") << QVariant(2.5) << 0 << 1 << 0 << 3 << "3";
    QTest::newRow("-2.5 fill1 rounds away") << QVariant(-2.5) << 0 << 1 << 0 << 3 << "-3";
    QTest::newRow("negative fill pads nothing") << QVariant(5) << 0 << -3 << 0 << 3 << "5";
    QTest::newRow("2.5 without fill") << QVariant(2.5) << 0 << 0 << 0 << 3 << "2.5";
    // Shift.
    QTest::newRow("5 shift1") << QVariant(5) << 0 << 0 << 1 << 3 << "5 ";
    // The fill comes before the shift: 5 becomes "05", then one blank is added on the right.
    QTest::newRow("5 shift1 fill2") << QVariant(5) << 0 << 2 << 1 << 3 << "05 ";
    // Nine blanks follow the 5, and the last three characters of that are all blanks.
    QTest::newRow("shift beyond the row") << QVariant(5) << 0 << 0 << 9 << 3 << "   ";
    QTest::newRow("negative shift") << QVariant(5) << 0 << 0 << -2 << 3 << "5";
    // Keep the last Keta characters.
    QTest::newRow("1250 in three") << QVariant(1250) << 0 << 0 << 0 << 3 << "250";
    // The shift comes before the cut: "12345" and two blanks make seven characters, of which the
    // last three are "5" and the two blanks.
    QTest::newRow("12345 shift2") << QVariant(12345) << 0 << 0 << 2 << 3 << "5  ";
    QTest::newRow("lamp test text")
        << QVariant(QStringLiteral("888")) << 0 << 0 << 0 << 3 << QStringLiteral("888");
    // A text that does not read as a number is shown as it is.
    QTest::newRow("text ABC") << QVariant(QStringLiteral("AbC")) << 3 << 3 << 0 << 3
                              << QStringLiteral("AbC");
    QTest::newRow("text 1-2 fill")
        << QVariant(QStringLiteral("1-2")) << 1 << 3 << 0 << 3 << QStringLiteral("1-2");
    QTest::newRow("text longer than row")
        << QVariant(QStringLiteral("HELLO")) << 0 << 0 << 0 << 3 << QStringLiteral("LLO");
}

void TestDegitText::display() {
    QFETCH(QVariant, value);
    QFETCH(int, zeroMode);
    QFETCH(int, fillZero);
    QFETCH(int, shift);
    QFETCH(int, keta);
    QFETCH(QString, shown);
    QCOMPARE(DegitText::display(value, zeroMode, fillZero, shift, keta), shown);
}

void TestDegitText::readsAsNumber_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("number");
    QTest::newRow("int") << QVariant(12) << true << 12.0;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" -1 ")) << true << -1.0;
    QTest::newRow("blank") << QVariant(QStringLiteral(" ")) << false << 0.0;
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << false << 0.0;
    QTest::newRow("letters") << QVariant(QStringLiteral("1a")) << false << 0.0;
    // Qt's own conversion from text to double accepts "nan", but a digit row has to treat it as
    // text.
    QTest::newRow("nan text") << QVariant(QStringLiteral("nan")) << false << 0.0;
}

void TestDegitText::readsAsNumber() {
    QFETCH(QVariant, value);
    QFETCH(bool, numeric);
    QFETCH(double, number);
    double d = 0;
    QCOMPARE(DegitText::readsAsNumber(value, &d), numeric);
    // The number column is only a filler where numeric is false; what the call leaves in d is not
    // checked then.
    if (numeric)
        QCOMPARE(d, number);
}

void TestDegitText::creationRule() {
    // The 9x family and version 4 draw thin with spacing; everything else bold.
    QCOMPARE(Degit::creationRule(1, 4), (Degit::CreationRule{false, 1}));
    // The extra brackets keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(Degit::creationRule(2, 4), (Degit::CreationRule{false, 1}));
    QCOMPARE(Degit::creationRule(1, 6), (Degit::CreationRule{false, 1}));
    QCOMPARE(Degit::creationRule(2, 6), (Degit::CreationRule{true, 0}));
    QCOMPARE(Degit::currentCreationRule(), (Degit::CreationRule{true, 0}));
}

void TestDegitText::geometry() {
    // The width is the number of digits times a cell width that depends on the size: 3 x 13 = 39
    // for size 0, 3 x 17 = 51 for size 1.
    QCOMPARE(Degit::rowSize(3, 0), QSize(39, 20));
    QCOMPARE(Degit::rowSize(3, 1), QSize(51, 26));
    QCOMPARE(Degit::rowSize(3, 2), QSize(57, 29));
    QCOMPARE(Degit::rowSize(3, 3), QSize(33, 15));
    // An unknown size falls back to the cell of size 0: 2 x 13 = 26 wide and 20 high.
    QCOMPARE(Degit::rowSize(2, 7), QSize(26, 20));
    QCOMPARE(Degit::geometry(-1).pointSize, 18);
}

QTEST_APPLESS_MAIN(TestDegitText)
#include "tst_degittext.moc"
