/*
 * Checks the binary reader and writer, the fare file format built on them, and the Cp932 text
 * decoder. Fare rows are compared in both directions with golden files, so an error shared by
 * reader and writer can't cancel itself out. What readFareFile returns is then passed to
 * resetVerdict, which decides between accepting, refusing and failing. FailDevice breaks off after
 * a chosen number of bytes to show that device errors are told apart from files that are too
 * short.
 */
#include "ErrorOf.h"
#include "FailDevice.h"
#include "GoldenFiles.h"

#include "base/AppError.h"
#include "base/BinaryCodec.h"
#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

namespace {

const GoldenFolder golden{"hy3"};

// The rows two_rows.hy3 holds, as its README spells them out.
QList<FareRow> twoRows() {
    // Fields not set here keep their FareRow defaults and are compared too, so changing a default
    // can break the golden file tests.
    QList<FareRow> rows(2);
    rows[0].StopName = QStringLiteral("駅前");
    rows[0].TicketNumber = 1;
    rows[0].Fares[0] = 210;
    rows[0].Fares[1] = -1;
    rows[1].TicketNumber = 2;
    rows[1].Fares[149] = -32768;
    return rows;
}

} // namespace

class TestBinaryCodec : public QObject {
    Q_OBJECT
private slots:
    void integersAreLittleEndian();
    void readsAreCheckedAgainstWhatIsLeft();
    void writerMatchesHandMadeFile();
    void readerReadsHandMadeFile();
    void resetRules_data();
    void resetRules();
    void deviceFailsWhileReading();
    void deviceFailsWhileWriting();
    void everyCodeUnitDecodesAsTheCodecSays();
};

void TestBinaryCodec::integersAreLittleEndian() {
    // The literal is split because "\x00abc" would be read as one long hex escape. The length is
    // given because of the NUL: 2 + 2 + 4 + 2 + 3 = 13 bytes.
    QByteArray bytes("\xfe\xff\xff\xff\x78\x56\x34\x12\x03\x00"
                     "abc",
                     13);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Binary::Reader in(buffer);
    QCOMPARE(in.int16(), qint16(-2));
    QCOMPARE(in.uint16(), quint16(65535));
    QCOMPARE(in.int32(), qint32(0x12345678));
    QCOMPARE(in.text16Bytes(), QByteArray("abc"));
    QCOMPARE(in.left(), 0);

    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    Binary::Writer w(sink);
    w.int16(-2);
    w.uint16(65535);
    w.int32(0x12345678);
    w.text16(QStringLiteral("abc"));
    QCOMPARE(out, bytes);
}

void TestBinaryCodec::readsAreCheckedAgainstWhatIsLeft() {
    QByteArray bytes("\x05\x00\x01\x02\x03", 5);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    {
        Binary::Reader in(buffer);
        in.skip(2);
        // Four bytes asked, three left: refused before anything is taken.
        QCOMPARE(errorOf([&] { in.int32(); }), ErrNo::InputPastEnd);
        QCOMPARE(buffer.pos(), 2);
    }
    buffer.seek(0);
    {
        // A length that claims more than the device holds.
        Binary::Reader in(buffer);
        // The prefix 05 00 claims five bytes, but only three follow it.
        QCOMPARE(errorOf([&] { in.text16Bytes(); }), ErrNo::InputPastEnd);
    }
    buffer.seek(0);
    {
        // The cap counts too, though the device holds more.
        Binary::Reader in(buffer, 3);
        QCOMPARE(in.int16(), qint16(5));
        // The cap of 3 less the 2 bytes taken leaves 1, too few for an int16; the refused read
        // doesn't add to taken().
        QCOMPARE(errorOf([&] { in.int16(); }), ErrNo::InputPastEnd);
        QCOMPARE(in.taken(), 2);
    }
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    Binary::Writer w(sink);
    // 65536 doesn't fit the two-byte length prefix. The length is checked before anything is
    // written, so the sink stays empty; 65535 is the longest text that passes.
    QCOMPARE(errorOf([&] { w.text16Bytes(QByteArray(65536, 'a')); }), ErrNo::Overflow);
    QVERIFY(out.isEmpty());
    w.text16Bytes(QByteArray(65535, 'a'));
    QCOMPARE(out.size(), 2 + 65535);
}

void TestBinaryCodec::writerMatchesHandMadeFile() {
    QCOMPARE(DataIo::encodeFareFile(twoRows()), golden("two_rows.hy3"));
    QCOMPARE(DataIo::encodeFareFile({}), golden("zero_rows.hy3"));
}

void TestBinaryCodec::readerReadsHandMadeFile() {
    QByteArray bytes = golden("two_rows.hy3");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading r = DataIo::readFareFile(buffer, qint16(1));
    QVERIFY(r.countRead);
    QCOMPARE(r.rowCount, qint16(2));
    QCOMPARE(r.error, 0);
    QCOMPARE(r.rows.size(), 2);
    const QList<FareRow> want = twoRows();
    // Indexing is in range because the size comparison above leaves the function when it fails.
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(r.rows[k].StopName, want[k].StopName);
        QCOMPARE(r.rows[k].TicketNumber, want[k].TicketNumber);
        QVERIFY(r.rows[k].Fares == want[k].Fares);
    }
    // The reader stops exactly at the end of the file, with no bytes left over.
    QCOMPARE(buffer.pos(), bytes.size());
}

void TestBinaryCodec::resetRules_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("rowCount");
    using R = DataIo::LoadResult;
    // The section must be below the row count: with 2 rows, section 1 is accepted and section 2 is
    // refused.
    QTest::newRow("two rows, section 1") << "two_rows.hy3" << 1 << int(R::Accepted) << 0 << 2;
    QTest::newRow("two rows, section 2") << "two_rows.hy3" << 2 << int(R::RefusedSection) << 0 << 2;
    QTest::newRow("cut short, section 1")
        << "cut_short.hy3" << 1 << int(R::Failed) << ErrNo::InputPastEnd << 5;
    QTest::newRow("cut short, section 4")
        << "cut_short.hy3" << 4 << int(R::Failed) << ErrNo::InputPastEnd << 5;
    // The section is judged before the read error. The file claims 5 rows, so section 5 is refused
    // with error 0, while section 4 is within the count and reports the failed read.
    QTest::newRow("cut short, section 5")
        << "cut_short.hy3" << 5 << int(R::RefusedSection) << 0 << 5;
    // Half a count is no count: rowCount stays 0, yet the verdict is a failure and not
    // RefusedNoRows.
    QTest::newRow("one byte") << "one_byte.hy3" << 1 << int(R::Failed) << ErrNo::InputPastEnd << 0;
    QTest::newRow("zero rows") << "zero_rows.hy3" << 1 << int(R::RefusedNoRows) << 0 << 0;
    // A negative count is reported as an overflow, and rowCount still carries the value read.
    QTest::newRow("-32768") << "min_count.hy3" << 1 << int(R::Failed) << ErrNo::Overflow << -32768;
    QTest::newRow("bad name") << "bad_name.hy3" << 1 << int(R::Accepted) << 0 << 2;
    QTest::newRow("name cut") << "name_cut.hy3" << 1 << int(R::RefusedSection) << 0 << 1;
}

void TestBinaryCodec::resetRules() {
    QFETCH(QString, file);
    QFETCH(int, section);
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(int, rowCount);
    QByteArray bytes = golden(qPrintable(file));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::ResetVerdict v =
        DataIo::resetVerdict(DataIo::readFareFile(buffer, qint16(section)), qint16(section));
    QCOMPARE(int(v.result), result);
    QCOMPARE(v.error, error);
    QCOMPARE(int(v.rowCount), rowCount);
}

void TestBinaryCodec::deviceFailsWhileReading() {
    const QByteArray bytes = golden("two_rows.hy3");
    // The limits fall before, inside and just after the two-byte count, and then further into the
    // rows. Even 613 bytes are not enough for the whole file.
    for (qint64 good : {0, 1, 2, 3, 8, 300, 613}) {
        FailDevice device(bytes, good);
        device.open(QIODevice::ReadOnly);
        const DataIo::FareReading r = DataIo::readFareFile(device, qint16(1));
        const DataIo::ResetVerdict v = DataIo::resetVerdict(r, 1);
        QVERIFY2(v.result == DataIo::LoadResult::Failed, qPrintable(QString::number(good)));
        // The device reports its full size, so the check against what is left passes and the read
        // itself fails; hence DeviceIo and not InputPastEnd.
        QCOMPARE(v.error, ErrNo::DeviceIo);
        QCOMPARE(r.countRead, good >= 2);
    }
    // With every byte readable the same device succeeds, so the failures above come from the limit
    // alone.
    FailDevice whole(bytes, bytes.size());
    whole.open(QIODevice::ReadOnly);
    QCOMPARE(DataIo::readFareFile(whole, qint16(1)).error, 0);
}

void TestBinaryCodec::deviceFailsWhileWriting() {
    const QByteArray bytes = golden("two_rows.hy3");
    for (qint64 good : {0, 1, 2, 5, 310, 613}) {
        FailDevice device({}, good);
        device.open(QIODevice::WriteOnly);
        QCOMPARE(errorOf([&] { DataIo::writeFareFile(device, twoRows()); }), ErrNo::DeviceIo);
        // Whatever got out before the failure must be an unchanged beginning of the right file;
        // for a limit of 0 that is the empty array.
        QVERIFY(bytes.startsWith(device.written()));
    }
    FailDevice whole({}, bytes.size());
    whole.open(QIODevice::WriteOnly);
    DataIo::writeFareFile(whole, twoRows());
    QCOMPARE(whole.written(), bytes);
}

void TestBinaryCodec::everyCodeUnitDecodesAsTheCodecSays() {
    // The table-driven decoder against the codec itself, one unit at a time:
    // every single byte and every lead + trail byte pair.
    auto alone = [](const QByteArray &unit) {
        // Stateless keeps the decoder from holding back an incomplete unit while it waits for more
        // bytes.
        QStringDecoder d("windows-31j", QStringConverter::Flag::Stateless);
        const QString t = d.decode(unit);
        // U+001A counts as the codec's substitute for an unmapped unit, unless the input was the
        // byte 0x1a itself.
        if (d.hasError() || t.size() != 1 || (t[0] == QChar(0x1a) && unit != "\x1a"))
            return QString(QChar::ReplacementCharacter);
        return t;
    };
    // Bytes outside these ranges, such as 0xa0 to 0xdf, are units of their own. 60 lead bytes
    // times 188 trail bytes give 11280 pairs.
    auto lead = [](int b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); };
    auto trail = [](int b) { return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc); };
    // Differences are counted and compared once at the end, so one bad unit doesn't stop the
    // sweep.
    int mismatches = 0;
    for (int a = 0; a < 256; ++a) {
        if (lead(a)) {
            // A lead byte with nothing after it becomes one replacement character.
            QCOMPARE(Cp932::decode(QByteArray(1, char(a))), QString(QChar::ReplacementCharacter));
            for (int b = 0; b < 256; ++b) {
                if (!trail(b))
                    continue;
                const QByteArray unit = QByteArray(1, char(a)) + char(b);
                mismatches += Cp932::decode(unit) == alone(unit) ? 0 : 1;
            }
        } else {
            const QByteArray unit(1, char(a));
            mismatches += Cp932::decode(unit) == alone(unit) ? 0 : 1;
        }
    }
    QCOMPARE(mismatches, 0);
    bool valid = true;
    // 0x20 can't be a trail byte, so 0x81 alone becomes U+FFFD and the space is kept. Decoding
    // then picks up again at 0x91 0x4f, and valid turns false for the whole text.
    QCOMPARE(Cp932::decode(QByteArray("\x89\x77\x81\x20\x91\x4f", 6), &valid),
             QStringLiteral("駅\uFFFD 前"));
    QVERIFY(!valid);
}

QTEST_GUILESS_MAIN(TestBinaryCodec)
#include "tst_binarycodec.moc"
