/*
 * Checks how a fare file is encoded, read back into a FareTable and refused. Rows built by makeRow
 * are encoded with DataIo::encodeFareFile, sometimes damaged at byte level, written to a temporary
 * folder and loaded with DataIo::LoadFareData; the tests then compare the result or error number,
 * the table and the RouteState. The same generator yields the expected rows, so a mismatch points
 * at a row's position or content. The other tests cover the path built from folder and route, and
 * the bounds of writing a single cell.
 */
#include "ErrorOf.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every value depends on the row number, so a row that lands in the wrong place is noticed. Row 3
// has ticket 3 and fares 30, 31, 32 and so on.
FareRow makeRow(int index) {
    FareRow row;
    row.StopName = QStringLiteral("停留所%1").arg(index);
    row.TicketNumber = static_cast<qint16>(index);
    for (int k = 0; k < FareRow::FareCount; ++k)
        row.Fares[static_cast<size_t>(k)] = static_cast<qint16>(index * 10 + k);
    return row;
}

// Rows are numbered from 1 to match table.row(), so list entry 0 holds row 1.
QList<FareRow> makeRows(int count) {
    QList<FareRow> rows;
    for (int i = 1; i <= count; ++i)
        rows << makeRow(i);
    return rows;
}

// Overwrites the little-endian count in the first two bytes and leaves the rows alone, so the
// count can contradict the content. The file is taken by value, so the caller's array is
// unchanged; it must hold at least two bytes.
QByteArray withRowCount(QByteArray file, qint16 count) {
    qToLittleEndian<qint16>(count, file.data());
    return file;
}

} // namespace

class TestFareData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void load_data();
    void load();
    void refusalKeepsTable();
    void shorterRouteClearsTail();
    void moreThanCapacity();
    void namesOnDisk();
    void missingFileAndFolder();
    void fileIsClosedAfterFailure();
    void paths_data();
    void paths();
    void setFareCellBounds();

private:
    // The QFile is closed, and so flushed, when it goes out of scope at the return; a load that
    // follows sees the whole content. Writing to an existing name replaces it, which the data rows
    // of load() rely on, as they share one name.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(bytes);
        return path;
    }
    // Shared by the tests of this class and deleted with it, so tests that must not see each
    // other's files use different names.
    QTemporaryDir m_dir;
};

void TestFareData::load_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("outcome"); // 0 accepted, 1 no rows, 2 section, 3 error
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("rowCount");

    const QByteArray five = DataIo::encodeFareFile(makeRows(5));
    QTest::newRow("0 rows") << DataIo::encodeFareFile({}) << 1 << 1 << 0 << 0;
    // A section is accepted only below the row count: with one row not even section 1 passes, and
    // with five rows sections 1 to 4 pass and 5 is refused.
    QTest::newRow("1 row refuses every section")
        << DataIo::encodeFareFile(makeRows(1)) << 1 << 2 << 0 << 1;
    for (int s = 1; s <= 4; ++s)
        QTest::addRow("5 rows section %d", s) << five << s << 0 << 0 << 5;
    QTest::newRow("5 rows section 5") << five << 5 << 2 << 0 << 5;
    QTest::newRow("negative count") << withRowCount(five, -3) << 1 << 2 << 0 << -3;
    // One less than -3 still fits in 16 bits, one less than -32768 does not; the first count ends
    // as a refused section, the second as an overflow error.
    QTest::newRow("-32768 overflows")
        << withRowCount(five, -32768) << 1 << 3 << ErrNo::Overflow << -32768;
    // The count is stored before the rows are read, so the state shows 5 although the last row is
    // incomplete.
    QTest::newRow("cut short") << five.left(five.size() - 1) << 1 << 3 << ErrNo::InputPastEnd << 5;
    QTest::newRow("count beyond rows")
        << withRowCount(five, 6) << 1 << 3 << ErrNo::InputPastEnd << 6;
    // With fewer than two bytes the count itself cannot be read, and the state's row count is 0
    // afterwards.
    QTest::newRow("empty file") << QByteArray() << 1 << 3 << ErrNo::InputPastEnd << 0;
    QTest::newRow("one byte") << QByteArray(1, '\x05') << 1 << 3 << ErrNo::InputPastEnd << 0;
}

void TestFareData::load() {
    QFETCH(QByteArray, file);
    QFETCH(int, section);
    QFETCH(int, outcome);
    QFETCH(int, error);
    QFETCH(int, rowCount);

    const QString path = write(QStringLiteral("t.hy3"), file);
    FareTable table;
    RouteState state;
    // Matches no outcome, so it cannot pass for a result.
    int got = -1;
    int gotError = 0;
    try {
        // The cast ties the numbers in the outcome column to the order of the LoadResult values;
        // reordering that enum means changing the table as well.
        got = static_cast<int>(
            DataIo::LoadFareData(path, static_cast<qint16>(section), table, state));
    } catch (const AppError &e) {
        got = 3;
        gotError = e.number();
        QVERIFY(!e.description().isEmpty());
    }
    QCOMPARE(got, outcome);
    QCOMPARE(gotError, error);
    QCOMPARE(state.RowCount, rowCount);
    // The row shown changes only when the whole file was read and accepted.
    QCOMPARE(state.CurrentRow, outcome == 0 ? section : 1);
    if (outcome == 0) {
        for (int r = 1; r <= rowCount; ++r) {
            const FareRow expected = makeRow(r);
            QCOMPARE(table.row(r).StopName, expected.StopName);
            QCOMPARE(table.row(r).TicketNumber, expected.TicketNumber);
            QVERIFY(table.row(r).Fares == expected.Fares);
        }
        // The row after the last one must be untouched, for example row 6 after five rows.
        QVERIFY(table.row(rowCount + 1).isEmpty());
    } else {
        // Also holds for the file cut short, whose first four rows are complete: rows do not reach
        // the table while a later one can still run past the end of the file.
        QVERIFY(table.row(1).isEmpty());
    }
}

// A refused section still updates the row count, but the table and the current row stay those of
// the route loaded before.
void TestFareData::refusalKeepsTable() {
    FareTable table;
    RouteState state;
    const QString good = write(QStringLiteral("good.hy3"), DataIo::encodeFareFile(makeRows(8)));
    QCOMPARE(DataIo::LoadFareData(good, 3, table, state), DataIo::LoadResult::Accepted);
    const QString small = write(QStringLiteral("small.hy3"), DataIo::encodeFareFile(makeRows(2)));
    QCOMPARE(DataIo::LoadFareData(small, 5, table, state), DataIo::LoadResult::RefusedSection);
    QCOMPARE(state.RowCount, 2);   // the new N
    QCOMPARE(state.CurrentRow, 3); // the previous route's row
    QCOMPARE(table.row(8).StopName, makeRow(8).StopName);
}

void TestFareData::shorterRouteClearsTail() {
    FareTable table;
    RouteState state;
    QCOMPARE(
        DataIo::LoadFareData(write(QStringLiteral("40.hy3"), DataIo::encodeFareFile(makeRows(40))),
                             1, table, state),
        DataIo::LoadResult::Accepted);
    QCOMPARE(
        DataIo::LoadFareData(write(QStringLiteral("10.hy3"), DataIo::encodeFareFile(makeRows(10))),
                             1, table, state),
        DataIo::LoadResult::Accepted);
    QCOMPARE(state.RowCount, 10);
    QCOMPARE(table.row(10).StopName, makeRow(10).StopName);
    // Rows 11 to 40 came from the first load; without clearing they would show stops of the old
    // route.
    for (int r = 11; r <= 40; ++r)
        QVERIFY2(table.row(r).isEmpty(), qPrintable(QString::number(r)));
}

// A file with too many rows differs from one cut short: the rows that fit are stored, the row
// count is held at the capacity of 301, and the error is raised afterwards.
void TestFareData::moreThanCapacity() {
    FareTable table;
    RouteState state;
    const QString path = write(QStringLiteral("302.hy3"), DataIo::encodeFareFile(makeRows(302)));
    try {
        DataIo::LoadFareData(path, 1, table, state);
        QFAIL("302 rows must fail");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), ErrNo::SubscriptOutOfRange);
    }
    QCOMPARE(table.row(301).StopName, makeRow(301).StopName);
    QCOMPARE(state.RowCount, FareTable::Capacity); // stepping never reaches row 302

    // Past row 301 the error is certain: a file that announces 32767 rows
    // but holds only 301 is read no further and fails the same way.
    FareTable other;
    RouteState otherState;
    const QByteArray claims =
        withRowCount(DataIo::encodeFareFile(makeRows(301)), DataIo::MaxRowCount);
    QCOMPARE(errorOf([&] {
                 DataIo::LoadFareData(write(QStringLiteral("claims.hy3"), claims), 2, other,
                                      otherState);
             }),
             ErrNo::SubscriptOutOfRange);
    QCOMPARE(other.row(301).StopName, makeRow(301).StopName);
    // The section took effect as the current row even though the load ended in an error.
    QCOMPARE(otherState.CurrentRow, 2);
    QCOMPARE(otherState.RowCount, FareTable::Capacity);
}

void TestFareData::namesOnDisk() {
    FareRow six;
    six.StopName = QStringLiteral("市役所前広場");
    FareRow empty;
    empty.Fares[0] = -1;
    // Six characters of two bytes each make a 12-byte name; the second row has an empty name and
    // -1 as its first fare.
    const QByteArray file = DataIo::encodeFareFile({six, empty});
    // Row 1: length 12 then its bytes; row 2 starts right after row 1.
    QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 2), quint16(12));
    QCOMPARE(file.mid(4, 12), Cp932::encode(six.StopName));
    // RowFixedBytes includes the two length bytes, so row 2 starts after the count, the fixed part
    // of row 1 and its 12 name bytes.
    const int row2 = 2 + DataIo::RowFixedBytes + 12;
    QCOMPARE(qFromLittleEndian<quint16>(file.constData() + row2), quint16(0));
    QCOMPARE(file.size(), 2 + 2 * DataIo::RowFixedBytes + 12);

    // A name that is not valid code page 932 keeps its place, marked.
    QByteArray bad = file;
    // Bytes 4 and 5 are the first character of row 1. 0x81 opens a two-byte character, and 0x20
    // cannot be its second byte.
    bad[4] = '\x81';
    bad[5] = '\x20';
    FareTable table;
    RouteState state;
    QCOMPARE(DataIo::LoadFareData(write(QStringLiteral("bad.hy3"), bad), 1, table, state),
             DataIo::LoadResult::Accepted);
    QVERIFY(table.row(1).StopName.contains(QChar::ReplacementCharacter));
    // Row 2 still reads correctly because the stored length, not the decoded text, decides where
    // row 1 ends.
    QCOMPARE(table.row(2).StopName, QString());
    QCOMPARE(table.row(2).fare(1), qint16(-1));
}

void TestFareData::missingFileAndFolder() {
    FareTable table;
    RouteState state;
    // Values other than the defaults, so the checks at the end would notice a failed open that
    // resets the state. All the paths below share this state.
    state.RowCount = 7;
    state.CurrentRow = 2;
    const auto loadError = [&](const QString &path) {
        return errorOf([&] { DataIo::LoadFareData(path, 1, table, state); });
    };
    QCOMPARE(loadError(m_dir.filePath(QStringLiteral("none.hy3"))), ErrNo::FileNotFound);
    QCOMPARE(loadError(m_dir.filePath(QStringLiteral("nofolder/1.hy3"))), ErrNo::PathNotFound);
    QDir(m_dir.path()).mkdir(QStringLiteral("dir.hy3"));
    QCOMPARE(loadError(m_dir.filePath(QStringLiteral("dir.hy3"))), ErrNo::PathFileAccess);
    // Regular files only: a link to a device, or a FIFO, which would block
    // an ordinary open until something writes to it.
    const QString zero = m_dir.filePath(QStringLiteral("zero.hy3"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    QCOMPARE(loadError(zero), ErrNo::PathFileAccess);
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.hy3"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the open block after all, a writer lets it go after 5 s and
    // the test fails (on the error) instead of hanging.
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            // Opening for writing without blocking fails at once when no reader is waiting, so
            // this thread cannot get stuck itself; when a reader is blocked, the open releases it.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const int fifoError = loadError(fifo);
    done = true;
    // Joined before the comparison: QCOMPARE may return from the test, and destroying a thread
    // that is still joinable ends the program.
    unblock.join();
    QCOMPARE(fifoError, ErrNo::PathFileAccess);

    QCOMPARE(state.RowCount, 7);
    QCOMPARE(state.CurrentRow, 2);
}

void TestFareData::fileIsClosedAfterFailure() {
    // After a failed load the file can be replaced and loaded again.
    const QByteArray five = DataIo::encodeFareFile(makeRows(5));
    // The first 100 bytes do not hold the five rows announced, so the first load throws with the
    // file already open.
    const QString path = write(QStringLiteral("again.hy3"), five.left(100));
    FareTable table;
    RouteState state;
    QVERIFY_THROWS_EXCEPTION(AppError, DataIo::LoadFareData(path, 1, table, state));
    QVERIFY(QFile::remove(path));
    write(QStringLiteral("again.hy3"), five);
    QCOMPARE(DataIo::LoadFareData(path, 1, table, state), DataIo::LoadResult::Accepted);
}

// The route counts as a number: leading zeros go, an empty text gives 0, and 70000 passes although
// it exceeds 16 bits. In the folder both slashes become the platform's separator, one at the end
// is not doubled, and an empty folder adds none.
void TestFareData::paths_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("path");
    const QString sep = QDir::separator();
    QTest::newRow("leading zeros")
        << "fare"
        << "00007" << QStringLiteral("fare") + sep + QStringLiteral("7.hy3");
    QTest::newRow("five digits") << "fare"
                                 << "70000"
                                 << QStringLiteral("fare") + sep + QStringLiteral("70000.hy3");
    QTest::newRow("empty route") << "fare"
                                 << "" << QStringLiteral("fare") + sep + QStringLiteral("0.hy3");
    QTest::newRow("empty folder") << ""
                                  << "00123"
                                  << "123.hy3";
    QTest::newRow("ends in backslash")
        << "fare\\"
        << "1" << QStringLiteral("fare") + sep + QStringLiteral("1.hy3");
    QTest::newRow("ends in slash") << "fare/"
                                   << "1" << QStringLiteral("fare") + sep + QStringLiteral("1.hy3");
    QTest::newRow("windows folder")
        << "data\\fare"
        << "00123"
        << QStringLiteral("data") + sep + QStringLiteral("fare") + sep + QStringLiteral("123.hy3");
}

void TestFareData::paths() {
    QFETCH(QString, folder);
    QFETCH(QString, route);
    QFETCH(QString, path);
    QCOMPARE(DataIo::FareDataPath(folder, route), path);
}

// Column 1 is the stop name, column 2 the ticket number, and columns 3 to 152 are fares 1 to 150.
// Rows run from 1 to 301, so row 0, row 302 and column 153 throw.
void TestFareData::setFareCellBounds() {
    FareTable table;
    table.SetFareCell(301, 1, QStringLiteral("終点"));
    table.SetFareCell(301, 2, qint16(9));
    table.SetFareCell(301, 152, qint16(-1));
    QCOMPARE(table.row(301).fare(150), qint16(-1));
    QCOMPARE(table.row(301).TicketNumber, qint16(9));
    QVERIFY_THROWS_EXCEPTION(AppError, table.SetFareCell(302, 1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(AppError, table.SetFareCell(0, 3, qint16(1)));
    QVERIFY_THROWS_EXCEPTION(AppError, table.SetFareCell(1, 153, qint16(1)));
    table.ClearFareTable();
    QVERIFY(table.row(301).isEmpty());
}

QTEST_GUILESS_MAIN(TestFareData)
#include "tst_faredata.moc"
