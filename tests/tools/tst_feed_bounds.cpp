// Hostile inputs made at run time: the tool refuses each with a message on
// the file and line and exit status 1, within 1 GiB of address space.
#include "GtfsFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one run of the tool; a code of -1 stands for a run that did not exit normally.
struct Run {
    int code = -1;
    QString err;
};

// The tool under `prlimit --as` (not under the address sanitizer, which
// reserves more address space than that for itself).
Run boundedFaredata(const QStringList &args) {
    QProcess p;
#if defined(__SANITIZE_ADDRESS__)
    p.start(QStringLiteral(FAREDATA_EXE), args);
#else
    // The limit, 1073741824 bytes, is 1 GiB. prlimit takes its own option first and then the
    // command to run, so the tool's path and arguments have to follow in that order.
    p.start(QStringLiteral("prlimit"),
            QStringList{QStringLiteral("--as=1073741824"), QStringLiteral(FAREDATA_EXE)} + args);
#endif
    p.waitForFinished(120000);
    // A tool killed by a signal, for instance after a failed allocation, gives -1 here. That
    // matches neither the 1 the refusals expect nor the 0 of manyFareRules, so a crash cannot pass
    // for a refusal.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray header(const char *name) {
    for (const GtfsFixture::File &f : GtfsFixture::files())
        if (f.first == QLatin1String(name))
            return f.second.left(f.second.indexOf('\n') + 1);
    return {};
}

} // namespace

class TestFeedBounds : public QObject {
    Q_OBJECT
private slots:
    void gtfsRefusals_data();
    void gtfsRefusals();
    void manyFareRules();
    void csvRefusals_data();
    void csvRefusals();
};

void TestFeedBounds::gtfsRefusals_data() {
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const QByteArray record = "S01," + QByteArray(100 * 1024 * 1024, 'x') + ",35,139,Z1\n";
    // Repeated bytes compress to almost nothing, so the size of the archive gives no hint of the
    // record inside it.
    QTest::newRow("a 100 MB record in a small zip")
        << true << "stops.txt" << header("stops.txt") + record
        << "stops.txt:2: a field is longer than 1 MiB";
    QTest::newRow("a 64 MB quoted field")
        << true << "stops.txt"
        << header("stops.txt") + "S01,\"" + QByteArray(64 * 1024 * 1024, 'y') + "\",35,139,Z1\n"
        << "stops.txt:2: a field is longer than 1 MiB";
    // Names c0 to c999, each with its comma, come to 4890 bytes, so 100 MiB holds 21443 repeats.
    // Each field is short, which leaves the number of fields as the limit that has to stop the
    // reader.
    QByteArray wide;
    for (int i = 0; i < 1000; ++i)
        wide += "c" + QByteArray::number(i) + ",";
    QTest::newRow("a 100 MB header line")
        << true << "stop_times.txt" << wide.repeated(100 * 1024 * 1024 / wide.size()) + "\n"
        << "stop_times.txt:1: a record has more than 4096 fields";
    // The row is 32 bytes long, so 320 MiB holds 10485760 of them.
    const QByteArray row = "T7-0800,08:00:00,08:00:00,S01,1\n";
    const int rows = 320 * 1024 * 1024 / static_cast<int>(row.size());
    QTest::newRow("one row repeated to 320 MiB")
        << false << "stop_times.txt" << header("stop_times.txt") + row.repeated(rows)
        << QStringLiteral("stop_times.txt:303: trip \"T7-0800\" has %1 stops; a fare table "
                          "holds 301")
               .arg(rows);
}

void TestFeedBounds::gtfsRefusals() {
    QFETCH(bool, zip);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString feed = dir.filePath(zip ? QStringLiteral("feed.zip") : QStringLiteral("feed"));
    const QList<GtfsFixture::File> files = GtfsFixture::withFile(file, text);
    text.clear();
    QVERIFY(zip ? GtfsFixture::writeZip(feed, files) : GtfsFixture::writeFolder(feed, files));
    const Run run = boundedFaredata({QStringLiteral("gtfs"), feed, QStringLiteral("R7"),
                                     dir.filePath(QStringLiteral("7.hy3"))});
    // The whole of stderr is compared, so one message and nothing else may be printed.
    QCOMPARE(run.err, feed + QLatin1Char('/') + error + QLatin1Char('\n'));
    QCOMPARE(run.code, 1);
}

void TestFeedBounds::manyFareRules() {
    // Three million rules for the route's zones, every one naming a fare of
    // its own: held as numbers, and the warnings about them summed up.
    QByteArray rules = GtfsFixture::files()[6].second;
    // The fixture is picked by its position in the list; this stops the test if another file has
    // moved to index 6.
    QVERIFY(rules.startsWith("fare_id,"));
    // A rule takes at most 19 bytes ("X", seven digits and 11 more), so 24 for each avoids growing
    // the array in the loop.
    rules.reserve(rules.size() + 3000000 * 24);
    for (int i = 0; i < 3000000; ++i)
        rules += "X" + QByteArray::number(i) + ",R7,Z1,Z2,\n";
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("feed"));
    QVERIFY(GtfsFixture::writeFolder(
        feed, GtfsFixture::withFile(QStringLiteral("fare_rules.txt"), rules)));
    rules.clear();
    const Run run = boundedFaredata({QStringLiteral("gtfs"), feed, QStringLiteral("R7"),
                                     dir.filePath(QStringLiteral("7.hy3"))});
    // Rules naming unknown fares are only warned about; the fare file is still built.
    QCOMPARE(run.code, 0);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() < 30, qPrintable(lines.mid(0, 40).join(QLatin1Char('\n'))));
    QVERIFY2(run.err.contains(QStringLiteral("fare_rules.txt:17: warning: fare \"X0\" is not in "
                                             "fare_attributes.txt; the rule is left out")),
             qPrintable(run.err));
    // 3000000 - 2999980 = 20, so twenty of these rules get a warning of their own and the rest
    // share this one.
    QVERIFY2(run.err.contains(QStringLiteral("fare_rules.txt: warning: 2999980 more rules name a "
                                             "fare that is not in fare_attributes.txt")),
             qPrintable(run.err));
}

void TestFeedBounds::csvRefusals_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::newRow("10 million rows")
        << "name,ticket\n" + QByteArray("A,1,0\n").repeated(10000000)
        << ":32769: more than 32767 rows; a fare data file holds at most 32767";
    // A quote inside an unquoted field once cost time in the field's length.
    QTest::newRow("a field of 3 million quotes")
        << "name,ticket\nx" + QByteArray(3000000, '"') + ",1\n"
        << ":2: a field is longer than 1 MiB";
    // This line breaks the 1 MiB field limit as well; the expected message shows that the line
    // limit is the one reported. The 3 million quotes above stay under 4 MiB and so reach the
    // field limit.
    QTest::newRow("a 64 MB line") << "name,ticket\n" + QByteArray(64000000, 'z') + "\n"
                                  << ":2: the line is longer than 4 MiB";
}

void TestFeedBounds::csvRefusals() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("big.csv"));
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size());
    // Closing flushes the file before the tool, a separate process, opens it.
    f.close();
    csv.clear();
    const Run run =
        boundedFaredata({QStringLiteral("build"), in, dir.filePath(QStringLiteral("big.hy3"))});
    QCOMPARE(run.code, 1);
    // Only the start of the message is compared, and a failure prints at most 2000 characters of
    // what came instead.
    QVERIFY2(run.err.startsWith(in + error), qPrintable(run.err.left(2000)));
}

QTEST_GUILESS_MAIN(TestFeedBounds)
#include "tst_feed_bounds.moc"
