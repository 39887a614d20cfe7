/*
 * Checks the fare-data tool's gtfs command from outside, by running the built program on feeds
 * written to temporary folders and comparing its exit code, its messages and the files it leaves.
 * The fare files and announcement lists it writes are read back through the program's own readers,
 * so writer and reader are held to the same format. CsvReader is also driven directly, without the
 * tool, for the details of records and line numbers. The ordinary feed is written once as a zip
 * and once as a folder before the tests run and is then shared by them; tests that need a changed
 * feed build their own.
 */
#include "CsvReader.h"
#include "FullWidth.h"
#include "GtfsFixture.h"

#include "base/ByteString.h"
#include "route/DataIo.h"
#include "sound/AnnouncementList.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool to its end, waiting up to 60 seconds, and decodes both output streams as UTF-8,
// since the expected texts contain Japanese stop names.
Run faredata(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(FAREDATA_EXE), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads a written fare file through DataIo. A reading error gives an empty list, so a caller that
// compares the number of rows fails there.
QList<FareRow> readFareFile(const QString &path) {
    QByteArray bytes = readFile(path);
    // QBuffer works on the array it is pointed at, so bytes has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading reading = DataIo::readFareFile(buffer, std::nullopt);
    return reading.error == 0 ? reading.rows : QList<FareRow>();
}

struct Record {
    // Counted from 1, as in the error messages.
    int line;
    QList<QByteArray> fields;
};

// Every record, or the error as "line: text".
QString readCsv(const QByteArray &text, QList<Record> *records) {
    CsvReader reader(text);
    QList<QByteArray> fields;
    int line = 0;
    // next() reuses the same list for each record, so a copy is stored. Records read before a
    // fault stay in the list.
    while (reader.next(fields, line))
        records->append({line, fields});
    // next() returns false both at the end of the text and at a fault; failed() tells the two
    // apart.
    return reader.failed()
               ? QString::number(reader.errorLine()) + QStringLiteral(": ") + reader.error()
               : QString();
}

} // namespace

class TestGtfs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots, and skips them if it fails.
    void initTestCase();
    void csvRecords_data();
    void csvRecords();
    void csvFaults_data();
    void csvFaults();
    void listsRoutes_data();
    void listsRoutes();
    void buildsLongestTrip();
    void buildsChosenTrip();
    void writesAnnouncements();
    void readsOlderTranslations();
    void refusesBadFeeds_data();
    void refusesBadFeeds();
    void namesInFullWidthForms();
    void ticketsByFareZone();

private:
    // Holds the shared feeds and the outputs of several tests, which therefore use different file
    // names. The folder is deleted with the test object.
    QTemporaryDir m_dir;
    // The same feed in its two forms; the tests read them and do not change them.
    QString m_zip, m_folder;
};

void TestGtfs::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_zip = m_dir.filePath(QStringLiteral("feed.zip"));
    m_folder = m_dir.filePath(QStringLiteral("feed"));
    QVERIFY(GtfsFixture::writeZip(m_zip));
    QVERIFY(GtfsFixture::writeFolder(m_folder));
}

void TestGtfs::csvRecords_data() {
    QTest::addColumn<QByteArray>("text");
    // Only the last record is compared in full; together with the count and its line number it
    // shows whether the records before it were split in the right places.
    QTest::addColumn<QList<QByteArray>>("last"); // fields of the last record
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastLine");
    using L = QList<QByteArray>;
    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << L{"c", "d"} << 2 << 2;
    // Neither the CR nor the missing line end may show in the last field.
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("a,b\r\nc,d") << L{"c", "d"} << 2 << 2;
    // The mark is three bytes ahead of the first column's name and must not count as a record or a
    // line.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFid\n1\n") << L{"1"} << 2 << 2;
    QTest::newRow("quoted comma") << QByteArray("x\n\"a,b\",c\n") << L{"a,b", "c"} << 2 << 2;
    // Inside quotes, "" stands for one quote. The comma at the very end opens one more field,
    // which is empty.
    QTest::newRow("doubled quote")
        << QByteArray("\"say \"\"hi\"\"\",") << L{"say \"hi\"", ""} << 1 << 1;
    QTest::newRow("quoted line break, the next record's line counts it")
        << QByteArray("\"one\r\ntwo\",x\r\nlast\r\n") << L{"last"} << 2 << 3;
    // Two commas separate three fields, even when nothing is written between them.
    QTest::newRow("empty fields") << QByteArray(",,\n") << L{"", "", ""} << 1 << 1;
    // A quote has its special meaning only as the first character of a field.
    QTest::newRow("quote inside an unquoted field stays")
        << QByteArray("5\"F\n") << L{"5\"F"} << 1 << 1;
}

void TestGtfs::csvRecords() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, last);
    QFETCH(int, count);
    QFETCH(int, lastLine);
    QList<Record> records;
    QCOMPARE(readCsv(text, &records), QString());
    // A failed QCOMPARE leaves the function, so last() below is not reached with an empty list
    // when records are expected.
    QCOMPARE(records.size(), count);
    QCOMPARE(records.last().fields, last);
    QCOMPARE(records.last().line, lastLine);
}

void TestGtfs::csvFaults_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("quote not closed, named by the line it opens on")
        << QByteArray("a\nb\n\"open,\n\nmore\n")
        << QStringLiteral("3: a quoted field is not closed");
    QTest::newRow("text after a closing quote")
        << QByteArray("a\n\"b\"c,d\n")
        << QStringLiteral("2: text after the closing quote of a field");
}

void TestGtfs::csvFaults() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QList<Record> records;
    QCOMPARE(readCsv(text, &records), error);
}

void TestGtfs::listsRoutes_data() {
    QTest::addColumn<bool>("zip");
    QTest::newRow("zip") << true;
    QTest::newRow("folder") << false;
}

// Without a route the gtfs command lists the routes, and the zip and the folder have to give the
// same list.
void TestGtfs::listsRoutes() {
    QFETCH(bool, zip);
    const Run run = faredata({QStringLiteral("gtfs"), zip ? m_zip : m_folder});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    // The whole output is compared, header and order included. Fields are separated by tabs, so
    // the comma and quotes in R8's name appear as they are. R9 is listed with zero trips and zero
    // stops, and the last empty string comes from the final line end.
    QCOMPARE(run.out.split(QLatin1Char('\n')),
             QStringList({QStringLiteral("route_id\troute_short_name\troute_long_name\ttrips\t"
                                         "most_stops"),
                          QStringLiteral("R7\t7\tみなと駅前〜北ノ沢\t3\t8"),
                          QStringLiteral("R8\t8\t市内循環, \"右回り\"\t1\t3"),
                          QStringLiteral("R9\t9\t運休中\t0\t0"), QString()}));
}

// With no --trip given, the tool picks the trip of R7 with the most stops, T7-0800 with 8.
void TestGtfs::buildsLongestTrip() {
    const QString out = m_dir.filePath(QStringLiteral("7.hy3"));
    const Run run = faredata({QStringLiteral("gtfs"), m_zip, QStringLiteral("R7"), out});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral("8 stops of trip T7-0800")), qPrintable(run.out));
    // The two rules for Z1-Z3 disagree; Z1-Z5 and Z2-Z5 from the first four
    // stops to 北ノ沢 have none.
    QCOMPARE(run.err,
             m_zip +
                 QStringLiteral("/fare_rules.txt:6: warning: fare rules for みなと駅前 → 緑が丘 "
                                "(zones Z1 → Z3) give 260 (line 6) and 250 (line 7); 250 is "
                                "taken (for 4 pairs of stops)\n") +
                 m_zip +
                 QStringLiteral("/fare_rules.txt: warning: 4 pairs of stops have no "
                                "fare rule; their fares are 0\n"));

    const QList<FareRow> rows = readFareFile(out);
    // 緑が丘 appears twice because the trip calls there twice; each call keeps a row of its own.
    const QStringList names{QStringLiteral("みなと駅前"), QStringLiteral("本町一丁目"),
                            QStringLiteral("市役所前"),   QStringLiteral("中央病院"),
                            QStringLiteral("緑が丘"),     QStringLiteral("山の上団地"),
                            QStringLiteral("緑が丘"),     QStringLiteral("北ノ沢")};
    // Row r lists the fares to stop r + 1 from each stop before it, in ticket order. The last row,
    // for instance, says that riders from stops 5, 6 and 7 pay 200, 220 and 200 to 北ノ沢. The first
    // row is empty, since nobody has boarded before it.
    const QList<QList<qint16>> fares{{},
                                     {170},
                                     {210, 210},
                                     {210, 210, 170},
                                     {250, 250, 230, 230},
                                     {300, 300, 280, 280, 190},
                                     {250, 250, 230, 230, 170, 190},
                                     {0, 0, 0, 0, 200, 220, 200}};
    // Has to come before the loop, which uses each row's index in names and fares as well.
    QCOMPARE(rows.size(), names.size());
    for (int r = 0; r < rows.size(); ++r) {
        QCOMPARE(rows[r].StopName, names[r]);
        // Each stop issues its own ticket here, numbered from 1.
        QCOMPARE(rows[r].TicketNumber, qint16(r + 1));
        QList<qint16> expected = fares[r];
        // A row in the file has a fixed number of fares; those for tickets not yet issued must be
        // 0, so the short lists are filled up before comparing.
        expected.resize(FareRow::FareCount, 0);
        const QList<qint16> got(rows[r].Fares.begin(), rows[r].Fares.end());
        QCOMPARE(got, expected);
    }
}

// --trip overrides the choice of the longest trip. The feed is read as a folder here, while
// buildsLongestTrip reads the zip.
void TestGtfs::buildsChosenTrip() {
    const QString out = m_dir.filePath(QStringLiteral("short.hy3"));
    const Run run = faredata({QStringLiteral("gtfs"), m_folder, QStringLiteral("R7"), out,
                              QStringLiteral("--trip"), QStringLiteral("T7-short")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString()); // every pair of these four stops has a rule
    const QList<FareRow> rows = readFareFile(out);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].StopName, QStringLiteral("中央病院"));
    // fare() counts tickets from 1: this is the fare from the third stop, 市役所前, to the fourth, the
    // same 170 as in the table of the longest trip.
    QCOMPARE(rows[3].fare(3), qint16(170));

    // A trip of another route is refused.
    const Run other = faredata({QStringLiteral("gtfs"), m_folder, QStringLiteral("R7"), out,
                                QStringLiteral("--trip"), QStringLiteral("T8-1")});
    QCOMPARE(other.code, 1);
    QVERIFY2(other.err.contains(QStringLiteral("trips.txt: \"T8-1\" is not a trip of route")),
             qPrintable(other.err));
}

// The list has a line for each stop but the first, where riders board and which is not announced
// as the next stop: 8 stops give 7 lines.
void TestGtfs::writesAnnouncements() {
    const QString out = m_dir.filePath(QStringLiteral("a7.hy3"));
    const QString list = m_dir.filePath(QStringLiteral("7tp.csv"));
    const Run run = faredata({QStringLiteral("gtfs"), m_zip, QStringLiteral("R7"), out,
                              QStringLiteral("--announcements"), list});
    QCOMPARE(run.code, 0);
    // Readings by stop_id and by the name; 中央病院 has none and is read as it is written.
    const QString expected = QStringLiteral("次は、ほんまちいっちょうめです。,1,1\r\n"
                                            "次は、しやくしょまえです。,1,1\r\n"
                                            "次は、中央病院です。,1,1\r\n"
                                            "次は、みどりがおかです。,1,1\r\n"
                                            "次は、やまのうえだんちです。,1,1\r\n"
                                            "次は、みどりがおかです。,1,1\r\n"
                                            "次は、きたのさわです。,1,1\r\n");
    // Compared byte for byte, so the CP932 encoding and the CR LF line ends are part of what is
    // checked.
    QCOMPARE(readFile(list), Cp932::encode(expected));

    // The tape reads it as seven rows that each step the board and chime.
    AnnouncementList tape;
    QCOMPARE(readAnnouncementList(readFile(list), tape), ListLoad::Loaded);
    QCOMPARE(tape.rowCount, 7);
    // Rows of the tape are counted from 1, so row 7 is the last one.
    QCOMPARE(tape.row(7).Text, QStringLiteral("次は、きたのさわです。"));
    QCOMPARE(tape.row(7).AdvanceFlag, qint16(1));
    QCOMPARE(tape.row(7).SoundFlag, qint16(1));
}

void TestGtfs::readsOlderTranslations() {
    // The older GTFS-JP layout names the Japanese text itself.
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("feed"));
    // trans_id holds the stop's Japanese name and not an identifier. Only 中央病院 has an entry, so
    // the two other announced stops fall back to their written names, and the English line must
    // not be taken for a reading.
    QVERIFY(GtfsFixture::writeFolder(feed,
                                     GtfsFixture::withFile(QStringLiteral("translations.txt"),
                                                           "trans_id,lang,translation\n"
                                                           "中央病院,ja-Hrkt,ちゅうおうびょういん\n"
                                                           "中央病院,en,Central Hospital\n")));
    const QString list = dir.filePath(QStringLiteral("7tp.csv"));
    const Run run = faredata({QStringLiteral("gtfs"), feed, QStringLiteral("R7"),
                              dir.filePath(QStringLiteral("7.hy3")), QStringLiteral("--trip"),
                              QStringLiteral("T7-short"), QStringLiteral("--announcements"), list});
    QCOMPARE(run.code, 0);
    QCOMPARE(readFile(list),
             Cp932::encode(QStringLiteral("次は、本町一丁目です。,1,1\r\n"
                                          "次は、市役所前です。,1,1\r\n"
                                          "次は、ちゅうおうびょういんです。,1,1\r\n")));
}

void TestGtfs::refusesBadFeeds_data() {
    QTest::addColumn<QList<GtfsFixture::File>>("feed");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("error");
    using namespace GtfsFixture;
    // Index 2 is stops.txt, with a header and seven stops, so stop S0n is on line n + 1. The line
    // numbers in the errors below follow from this.
    const QByteArray stops = files()[2].second;
    QByteArray longTrip = "trip_id,stop_id,stop_sequence\n";
    // 302 stops are one more than a table holds. i % 7 + 1 cycles through S01 to S07, so each stop
    // exists and the length is the only thing wrong.
    for (int i = 1; i <= 302; ++i)
        longTrip +=
            "T7-0800,S0" + QByteArray::number(i % 7 + 1) + "," + QByteArray::number(i) + "\n";

    // With no text given for the file, the message expected is that of an absent file, not of an
    // empty one.
    QTest::newRow("missing file") << withFile(QStringLiteral("stops.txt"), {}) << "R7"
                                  << "stops.txt: the feed has no such file";
    QTest::newRow("missing column")
        << withFile(QStringLiteral("stops.txt"), "stop_id,stop_lat,stop_lon\nS01,35,139\n") << "R7"
        << "stops.txt:1: no column stop_name";
    // The same route appears in the list of routes with zero trips; only building a table from it
    // is refused.
    QTest::newRow("route with no trips") << files() << "R9"
                                         << "trips.txt: route \"R9\" has no trips";
    QTest::newRow("unknown route") << files() << "R1"
                                   << "routes.txt: no route \"R1\"";
    // 𠮷 is not in Shift-JIS, the encoding the names are stored in. The tool must stop here and not
    // write a substitute character. replace() changes the array it is called on, so each case
    // works on a copy of stops.
    QTest::newRow("name without a Shift-JIS form")
        << withFile(QStringLiteral("stops.txt"), QByteArray(stops).replace("北ノ沢", "𠮷野"))
        << "R7"
        << "stops.txt:8: the stop name \"𠮷野\" has no Shift-JIS form";
    QTest::newRow("more than 301 stops")
        << withFile(QStringLiteral("stop_times.txt"), longTrip) << "R7"
        << "stop_times.txt:303: trip \"T7-0800\" has 302 stops; a "
           "fare table holds 301";
    QTest::newRow("quote not closed")
        << withFile(QStringLiteral("stops.txt"), QByteArray(stops).replace("S05,", "S05,\""))
        << "R7"
        << "stops.txt:6: a quoted field is not closed";
    // An unquoted comma moves each later value one column on, and the zone would be read from the
    // wrong field. The count of fields, 6 against 5, reveals it.
    QTest::newRow("fields shifted by an unquoted comma")
        << withFile(QStringLiteral("stops.txt"), QByteArray(stops).replace("中央病院", "中央,病院"))
        << "R7"
        << "stops.txt:5: 6 fields where the header names 5";
    // The stop is renamed only in stops.txt, so the fault shows in the first line of
    // stop_times.txt that still asks for S06.
    QTest::newRow("stop not in stops.txt")
        << withFile(QStringLiteral("stops.txt"), QByteArray(stops).replace("S06,", "S66,")) << "R7"
        << "stop_times.txt:15: stop \"S06\" is not in stops.txt";
    // Fares are stored as qint16, whose largest value is 32767; 40000 would wrap to a negative
    // fare.
    QTest::newRow("price out of range")
        << withFile(QStringLiteral("fare_attributes.txt"), "fare_id,price\nF170,40000\n") << "R7"
        << "fare_attributes.txt:2: price \"40000\" is not a whole number from 0 to 32767";
}

// Asks for both outputs at once, so that a refusal can be seen to leave neither of them behind.
void TestGtfs::refusesBadFeeds() {
    QFETCH(QList<GtfsFixture::File>, feed);
    QFETCH(QString, route);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("bad.zip"));
    QVERIFY(GtfsFixture::writeZip(zip, feed));
    const QString out = dir.filePath(QStringLiteral("7.hy3"));
    const QString list = dir.filePath(QStringLiteral("7tp.csv"));
    const Run run = faredata(
        {QStringLiteral("gtfs"), zip, route, out, QStringLiteral("--announcements"), list});
    QCOMPARE(run.code, 1);
    // An exact match, so a refused feed gives one message with no warnings before or after it. The
    // path is the zip's followed by the name of the file inside it.
    QCOMPARE(run.err, zip + QLatin1Char('/') + error + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(out));
    QVERIFY(!QFile::exists(list));
}

void TestGtfs::namesInFullWidthForms() {
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("feed"));
    QByteArray stops = GtfsFixture::files()[2].second;
    // These three are among the four stops of T7-short; みなと駅前 is left alone as the name that needs
    // no change.
    stops.replace("本町一丁目", "高砂5丁目").replace("市役所前", "JRアパート前");
    stops.replace("中央病院", "NHK前");
    QVERIFY(
        GtfsFixture::writeFolder(feed, GtfsFixture::withFile(QStringLiteral("stops.txt"), stops)));
    const QString out = dir.filePath(QStringLiteral("7.hy3"));
    const QStringList args{QStringLiteral("gtfs"),   feed,
                           QStringLiteral("R7"),     out,
                           QStringLiteral("--trip"), QStringLiteral("T7-short")};
    // Reads the output file afresh on each call, because the second run below writes to the same
    // path.
    const auto names = [&] {
        QStringList n;
        for (const FareRow &r : readFareFile(out))
            n << r.StopName;
        return n;
    };
    Run run = faredata(args);
    QCOMPARE(run.code, 0);
    QCOMPARE(names(), QStringList({QStringLiteral("みなと駅前"), QStringLiteral("高砂５丁目"),
                                   QStringLiteral("ＪＲアパート前"), QStringLiteral("ＮＨＫ前")}));
    // Only names that were changed are counted, so it is 3 and not 4.
    QVERIFY2(run.out.contains(out + QStringLiteral(": 3 names written in full-width forms")),
             qPrintable(run.out));
    // --keep-names leaves digits and Latin letters as the feed has them, and then the note about
    // full-width forms must be missing too.
    run = faredata(args + QStringList{QStringLiteral("--keep-names")});
    QCOMPARE(run.code, 0);
    QCOMPARE(names(), QStringList({QStringLiteral("みなと駅前"), QStringLiteral("高砂5丁目"),
                                   QStringLiteral("JRアパート前"), QStringLiteral("NHK前")}));
    QVERIFY2(!run.out.contains(QStringLiteral("full-width")), qPrintable(run.out));
}

void TestGtfs::ticketsByFareZone() {
    // Sixteen stops, two to a zone; a fare rises 40 a zone.
    QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence\n",
               rules = "fare_id,origin_id,destination_id\n", prices = "fare_id,price\n";
    // i / 2 puts stops 0 and 1 in Z0, 2 and 3 in Z1, and so on up to 14 and 15 in Z7. The sequence
    // numbers start from 0.
    for (int i = 0; i < 16; ++i) {
        const QByteArray n = QByteArray::number(i);
        stops += "L" + n + ",停留所" + n + ",Z" + QByteArray::number(i / 2) + "\n";
        times += "TL,L" + n + "," + n + "\n";
    }
    // Rules exist only from a zone to itself or to a later one, the directions this trip can take.
    // The fare's name is the number of zones crossed, so Z2 to Z5 uses P3.
    for (int o = 0; o < 8; ++o)
        for (int d = o; d < 8; ++d)
            rules += "P" + QByteArray::number(d - o) + ",Z" + QByteArray::number(o) + ",Z" +
                     QByteArray::number(d) + "\n";
    // P0 costs 170, P3 costs 170 + 120 = 290 and P7 costs 450.
    for (int k = 0; k < 8; ++k)
        prices += "P" + QByteArray::number(k) + "," + QByteArray::number(170 + 40 * k) + "\n";
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("feed"));
    // Only the six files and the columns needed for a fare table are given; the tool has to manage
    // without the optional ones.
    QVERIFY(
        GtfsFixture::writeFolder(feed, {{QStringLiteral("routes.txt"), "route_id\nL\n"},
                                        {QStringLiteral("trips.txt"), "route_id,trip_id\nL,TL\n"},
                                        {QStringLiteral("stops.txt"), stops},
                                        {QStringLiteral("stop_times.txt"), times},
                                        {QStringLiteral("fare_rules.txt"), rules},
                                        {QStringLiteral("fare_attributes.txt"), prices}}));
    const QString out = dir.filePath(QStringLiteral("L.hy3"));

    // A ticket per stop: more than the board's twelve cells show.
    Run run = faredata({QStringLiteral("gtfs"), feed, QStringLiteral("L"), out});
    QCOMPARE(run.code, 0);
    // The warning does not stop the build. It also tells the user what --zones would give: 8
    // tickets, which fit in the 12 cells.
    QCOMPARE(run.err, feed + QStringLiteral("/stop_times.txt: warning: route \"L\" has 16 ticket "
                                            "numbers; the board's 12 fare cells show no fare to "
                                            "riders holding tickets 13 and up (numbered by fare "
                                            "zone with --zones: 8)\n"));
    QCOMPARE(readFareFile(out)[15].TicketNumber, qint16(16));

    // Writes over the first file, so the rows read below come from this run.
    run = faredata(
        {QStringLiteral("gtfs"), feed, QStringLiteral("L"), out, QStringLiteral("--zones")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.contains(out + QStringLiteral(": 8 ticket numbers by fare zone")),
             qPrintable(run.out));
    const QList<FareRow> rows = readFareFile(out);
    QCOMPARE(rows.size(), 16); // a row for every stop still
    for (int r = 0; r < 16; ++r) {
        // The digits in the names come out in full width, as in namesInFullWidthForms.
        QCOMPARE(rows[r].StopName, toFullWidth(QStringLiteral("停留所%1").arg(r)));
        // Both stops of a zone issue the same number: rows 0 and 1 ticket 1, rows 14 and 15 ticket
        // 8.
        QCOMPARE(rows[r].TicketNumber, qint16(r / 2 + 1));
        // Ticket t was taken in zone t-1: its fare to this stop's zone, once
        // a stop of that zone lies behind.
        for (int t = 1; t <= 8; ++t) {
            const int firstStop = 2 * (t - 1);
            // For row 5, in zone 2, tickets 1, 2 and 3 pay 250, 210 and 170. Ticket 4 starts at
            // stop 6, still ahead, and shows 0. For row 4 ticket 3 is 0 as well: it is the first
            // stop of its zone, so nobody on board holds that ticket yet, and that is why the
            // comparison is strict.
            const qint16 expected =
                firstStop < r ? qint16(170 + 40 * (r / 2 - (t - 1))) : qint16(0);
            QCOMPARE(rows[r].fare(t), expected);
        }
        // Past the eighth ticket the cells stay empty, although the trip has 16 stops.
        QCOMPARE(rows[r].fare(9), qint16(0));
    }
}

QTEST_GUILESS_MAIN(TestGtfs)
#include "tst_gtfs.moc"
