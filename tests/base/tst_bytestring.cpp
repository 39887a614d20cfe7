/*
 * Checks the Cp932 conversions and the byte-counting string functions against fixed byte
 * sequences. Two of the tests run once for each row their _data slot adds; the other two feed in
 * bytes and characters that have no counterpart. Lengths and slices are counted in encoded bytes,
 * not characters, so a kanji counts two and an ASCII letter one.
 */
#include "base/ByteString.h"

#include <QTest>

class TestByteString : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void lengthAndSlice_data();
    void lengthAndSlice();
    void invalidBytesBecomeReplacement();
    void unmappableCharacters();
};

void TestByteString::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("ABC1") << QByteArray("ABC1");
    QTest::newRow("kana kanji") << QStringLiteral("次は") << QByteArray("\x8e\x9f\x82\xcd");
    QTest::newRow("half-width kana") << QStringLiteral("ｰ") << QByteArray("\xb0");
    // CP932 reads 0x81 0x60 as the full-width tilde U+FF5E, while other Shift_JIS tables give the
    // wave dash U+301C; a different codec would fail here.
    QTest::newRow("wave dash cp932") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("NEC circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestByteString::roundTrip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::encode(text), bytes);
    QCOMPARE(Cp932::decode(bytes), text);
    QVERIFY(Cp932::isValid(bytes));
    QVERIFY(Cp932::canEncode(text));
}

void TestByteString::lengthAndSlice_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lenB");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("slice");
    QTest::newRow("two bytes from 3")
        << QStringLiteral("系統選別中") << 10 << 3 << 2 << Cp932::encode(QStringLiteral("統"));
    QTest::newRow("mixed widths") << QStringLiteral("A駅B") << 4 << 2 << 2
                                  << Cp932::encode(QStringLiteral("駅"));
    // 駅前 is 89 77 91 4F, so two bytes from position 2 are the tail of 駅 and the lead of 前. The
    // slice is not rounded to whole characters.
    QTest::newRow("odd slice keeps one byte")
        << QStringLiteral("駅前") << 4 << 2 << 2 << QByteArray("\x77\x91", 2);
    QTest::newRow("past the end") << QStringLiteral("AB") << 2 << 5 << 2 << QByteArray();
    QTest::newRow("runs off the end") << QStringLiteral("ABC") << 3 << 2 << 9 << QByteArray("BC");
    // Positions count from 1, so start 0 gives nothing rather than the first byte.
    QTest::newRow("start 0") << QStringLiteral("AB") << 2 << 0 << 1 << QByteArray();
}

void TestByteString::lengthAndSlice() {
    QFETCH(QString, text);
    QFETCH(int, lenB);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QByteArray, slice);
    QCOMPARE(LenB_ASCII(text), lenB);
    QCOMPARE(MidB_Bytes(Cp932::encode(text), start, length), slice);
    QCOMPARE(MidB_ASCII(text, start, length), Cp932::decode(slice));
}

void TestByteString::invalidBytesBecomeReplacement() {
    // 0x81 0x20 is a lead byte followed by a byte that cannot trail it.
    const QByteArray bad("A\x81\x20"
                         "B",
                         4);
    QVERIFY(!Cp932::isValid(bad));
    const QString text = Cp932::decode(bad);
    QVERIFY(text.contains(QChar::ReplacementCharacter));
    QVERIFY(text.startsWith(QLatin1Char('A')));
    // Decoding has to pick up again after the bad pair instead of dropping the rest.
    QVERIFY(text.endsWith(QLatin1Char('B')));
    // A lone lead byte at the end.
    QVERIFY(Cp932::decode(QByteArray("\x8e", 1)).contains(QChar::ReplacementCharacter));
}

void TestByteString::unmappableCharacters() {
    QVERIFY(!Cp932::canEncode(QStringLiteral("한국")));
    QVERIFY(!Cp932::canEncode(QStringLiteral("駅😀")));
    QVERIFY(Cp932::canEncode(QStringLiteral("市役所前")));
    // Encoding does not fail on 한 but puts a single ? in its place, so only canEncode tells
    // beforehand that text would be lost.
    QCOMPARE(Cp932::encode(QStringLiteral("A한B")), QByteArray("A?B"));
}

QTEST_GUILESS_MAIN(TestByteString)
#include "tst_bytestring.moc"
