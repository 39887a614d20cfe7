// The names file beside a fare file: what it reads, what it refuses, and what
// a reset does with it.

#include "QuietPorts.h"
#include "base/AppError.h"
#include "route/DataIo.h"
#include "route/RouteOperation.h"
#include "route/StopNames.h"
#include "settings/LanguageSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the stop names it is told to show. The tests that care about order let the names
// callback write to the same log, so one list shows how the two kinds of call interleave.
struct Board : BoardView {
    QStringList log;
    qint16 mode = 0;
    void setCellValue(int, const QVariant &) override {}
    void resetCell(int, bool) override {}
    // Returns whatever mode was set last, so code that sets the mode and later reads it back sees
    // a consistent board.
    qint16 tsugiwaMode() const override { return mode; }
    void setTsugiwaMode(qint16 m) override { mode = m; }
    void setChimei(const QString &text) override { log << QStringLiteral("chimei ") + text; }
    void stopClock() override {}
    void resumeClock() override {}
};

// Collects the error texts of a reset, so a test can tell a quiet reset from a reported one.
// Late-night fares and speech are answered as off.
struct Console : ConsolePort {
    QStringList reports;
    bool lateNightFare() const override { return false; }
    void enableStepping() override {}
    void setRouteControlsEnabled(bool) override {}
    void setTapeEnabled(bool) override {}
    bool speechAvailable() const override { return false; }
    void report(const QString &text) override { reports << text; }
};

// A failed QVERIFY returns from this helper only; the test is marked as failed but carries on. The
// file is closed when f goes out of scope, so its bytes are on disk before the caller reads it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The position in the list is the row number that a names file refers to: 市役所前 is row 1 and 駅前 is
// row 2.
QList<FareRow> twoStops() {
    FareRow a, b;
    a.StopName = QStringLiteral("市役所前");
    a.TicketNumber = 1;
    b.StopName = QStringLiteral("駅前");
    b.TicketNumber = 2;
    return {a, b};
}

} // namespace

// Tests that touch the disk make their own temporary folder, so they share no files and can run in
// any order or alone.
class TestStopNames : public QObject {
    Q_OBJECT
private slots:
    void readsRowsAndLanguages();
    void refused_data();
    void refused();
    void roundTrip();
    void languageTags_data();
    void languageTags();
    void loadMissingDamagedAndFolder();
    void resetPassesEachRowsNames();
    void damagedFileIsReportedAndRouteRunsInJapanese();
    void englishSentences();
    void languageSettingsFile_data();
    void languageSettingsFile();
};

void TestStopNames::readsRowsAndLanguages() {
    // Byte-order mark, CR LF, a quoted name with a comma and a doubled
    // quote, blank lines, and languages in the file's own order.
    const QByteArray bytes = "\xEF\xBB\xBFrow,lang,name\r\n"
                             "1,en,Shiyakusho-mae\r\n"
                             "1,zh-Hans,\xE5\xB8\x82\xE5\xBD\xB9\xE6\x89\x80\xE5\x89\x8D\r\n"
                             "\r\n"
                             "2,en,\"Station, \"\"North\"\"\"\r\n"
                             "2,ko,\xEC\x97\xAD\xEC\x95\x9E\r\n";
    const StopNamesReading r = readStopNames(bytes);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.names.row(1),
             (QList<StopName>{{QStringLiteral("en"), QStringLiteral("Shiyakusho-mae")},
                              {QStringLiteral("zh-Hans"), QStringLiteral("市役所前")}}));
    // The comma inside the quotes does not split the field, and the doubled quotes come back as
    // single ones.
    QCOMPARE(r.names.name(2, QStringLiteral("en")), QStringLiteral("Station, \"North\""));
    QCOMPARE(r.names.name(2, QStringLiteral("ko")), QStringLiteral("역앞"));
    // Languages are listed in the order they first appear over the whole file: en and zh-Hans on
    // row 1, then ko on row 2.
    QCOMPARE(r.names.languages(),
             (QStringList{QStringLiteral("en"), QStringLiteral("zh-Hans"), QStringLiteral("ko")}));
    // rowIn follows the order asked for, not the order of the file. Row 1 has no ko, so that
    // language is left out without a gap or an empty name.
    QCOMPARE(
        r.names.rowIn(1, {QStringLiteral("ko"), QStringLiteral("zh-Hans"), QStringLiteral("en")}),
        (QList<StopName>{{QStringLiteral("zh-Hans"), QStringLiteral("市役所前")},
                         {QStringLiteral("en"), QStringLiteral("Shiyakusho-mae")}}));
    // A row the file does not mention has no names; it is not an error.
    QVERIFY(r.names.row(3).isEmpty());
}

void TestStopNames::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("no header") << QByteArray("1,en,A\n") << 1;
    QTest::newRow("header only with two fields") << QByteArray("row,lang\n") << 1;
    QTest::newRow("two fields") << QByteArray("row,lang,name\n1,en\n") << 2;
    QTest::newRow("four fields") << QByteArray("row,lang,name\n1,en,A,B\n") << 2;
    QTest::newRow("row zero") << QByteArray("row,lang,name\n0,en,A\n") << 2;
    // One more than 32767, the largest row number a qint16 can hold.
    QTest::newRow("row too large") << QByteArray("row,lang,name\n32768,en,A\n") << 2;
    QTest::newRow("row not a number") << QByteArray("row,lang,name\nx,en,A\n") << 2;
    QTest::newRow("bad tag") << QByteArray("row,lang,name\n1,english!,A\n") << 2;
    QTest::newRow("empty name") << QByteArray("row,lang,name\n1,en,\n") << 2;
    QTest::newRow("control in name") << QByteArray("row,lang,name\n1,en,A\tB\n") << 2;
    // An unclosed quote is reported on the line where it opens, not at the end of the file.
    QTest::newRow("open quote") << QByteArray("row,lang,name\n1,en,\"A\n") << 2;
    QTest::newRow("text after quote") << QByteArray("row,lang,name\n1,en,\"A\"B\n") << 2;
    QTest::newRow("duplicate") << QByteArray("row,lang,name\n1,en,A\n2,en,B\n1,en,C\n") << 4;
    QTest::newRow("not UTF-8") << QByteArray("row,lang,name\n1,en,\x82\xA0\n") << 1;
    QTest::newRow("name too long")
        << QByteArray("row,lang,name\n1,en," + QByteArray(257, 'a')) << 2;
    QByteArray many = "row,lang,name\n";
    for (int k = 0; k < 17; ++k)
        many += "1,x" + QByteArray(1, char('a' + k)) + ",N\n";
    QTest::newRow("17 languages in a row") << many << 18;
}

void TestStopNames::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const StopNamesReading r = readStopNames(bytes);
    QCOMPARE(r.errorLine, line);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(r.names.isEmpty()); // nothing of a damaged file is kept
}

void TestStopNames::roundTrip() {
    StopNames n;
    // Added out of row order on purpose: the encoder has to write row 1 before row 2.
    n.add(2, QStringLiteral("en"), QStringLiteral(" Spaced "));
    n.add(1, QStringLiteral("en"), QStringLiteral("A, \"B\""));
    n.add(1, QStringLiteral("ko"), QStringLiteral("역앞"));
    const QByteArray bytes = encodeStopNames(n);
    // Quotes are put only around names that need them, here for a comma, inner quotes or blanks at
    // the ends. Inner quotes are doubled, and the plain Korean name stays bare.
    QCOMPARE(bytes,
             QByteArray("row,lang,name\n1,en,\"A, \"\"B\"\"\"\n1,ko,\xEC\x97\xAD\xEC\x95\x9E\n"
                        "2,en,\" Spaced \"\n"));
    const StopNamesReading r = readStopNames(bytes);
    QVERIFY(r.ok());
    QCOMPARE(r.names.name(1, QStringLiteral("en")), QStringLiteral("A, \"B\""));
    // Blanks at the ends of a field are not part of a name, quoted or not.
    QCOMPARE(r.names.name(2, QStringLiteral("en")), QStringLiteral("Spaced"));
}

void TestStopNames::languageTags_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("ok");
    QTest::newRow("en") << "en" << true;
    QTest::newRow("zh-Hans") << "zh-Hans" << true;
    QTest::newRow("ja-Hrkt") << "ja-Hrkt" << true;
    // Digits are allowed in a later subtag, but a tag may not begin with one, as the row 1a shows.
    QTest::newRow("es-419") << "es-419" << true;
    QTest::newRow("one letter") << "e" << false;
    QTest::newRow("digit first") << "1a" << false;
    QTest::newRow("empty subtag") << "zh-" << false;
    // The subtag after the hyphen has nine letters, which is too long.
    QTest::newRow("long subtag") << "zh-abcdefghi" << false;
    QTest::newRow("underscore") << "zh_Hans" << false;
}

void TestStopNames::languageTags() {
    QFETCH(QString, tag);
    QFETCH(bool, ok);
    QCOMPARE(isLanguageTag(tag), ok);
}

void TestStopNames::loadMissingDamagedAndFolder() {
    QTemporaryDir dir;
    // The route's leading zeros are dropped for the file name, so 007 and 7 share one names file.
    QCOMPARE(stopNamesPath(dir.path(), QStringLiteral("007")),
             dir.filePath(QStringLiteral("7names.csv")));
    // A names file is optional: when it or its folder is missing, the result is empty and nothing
    // is thrown.
    QVERIFY(loadStopNames(dir.filePath(QStringLiteral("7names.csv"))).isEmpty());
    QVERIFY(loadStopNames(dir.filePath(QStringLiteral("no/7names.csv"))).isEmpty());

    // Turns the outcome of a load into a value to compare, with 0 for no error. Only AppError is
    // caught, so any other exception still fails the test.
    auto errorOf = [](const QString &path) {
        try {
            loadStopNames(path);
        } catch (const AppError &e) {
            return QPair<int, QString>(e.number(), e.description());
        }
        return QPair<int, QString>(0, QString());
    };
    writeFile(dir.filePath(QStringLiteral("7names.csv")), "row,lang,name\n1,en,A\n1,en,B\n");
    const auto damaged = errorOf(dir.filePath(QStringLiteral("7names.csv")));
    QCOMPARE(damaged.first, StopNames::DamagedError);
    QVERIFY2(damaged.second.contains(QStringLiteral("7names.csv")) &&
                 damaged.second.contains(QStringLiteral("3 行目")),
             qPrintable(damaged.second));

    // A folder bearing the file's name exists but cannot be read as a file, so it counts as
    // damaged and not as missing.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("8names.csv")));
    QCOMPARE(errorOf(dir.filePath(QStringLiteral("8names.csv"))).first, StopNames::DamagedError);

    // The header pushes the file 14 bytes over the limit. Blank lines are otherwise accepted, so
    // the size alone causes the refusal.
    writeFile(dir.filePath(QStringLiteral("9names.csv")),
              "row,lang,name\n" + QByteArray(StopNames::MaxFileBytes, '\n'));
    QCOMPARE(errorOf(dir.filePath(QStringLiteral("9names.csv"))).first, StopNames::DamagedError);
}

void TestStopNames::resetPassesEachRowsNames() {
    QTemporaryDir dir;
    // The fare file and the names file lie in the same folder and are matched by route number. The
    // names are written with row 2 first, which shows that they are found by row number and not by
    // position.
    writeFile(dir.filePath(QStringLiteral("7.hy3")), DataIo::encodeFareFile(twoStops()));
    writeFile(dir.filePath(QStringLiteral("7names.csv")),
              "row,lang,name\n2,en,Ekimae\n1,en,Shiyakusho-mae\n");
    Options options;
    options.FareDataFolder = dir.path();
    FareTable table;
    RouteState route;
    Board board;
    Console console;
    QStringList seen;
    QuietPorts quiet;
    RouteOperation op(options, table, route, board, console, quiet, quiet, quiet, quiet);
    // Logs each call in the form lang=name, in the board's own log, so that the comparison below
    // also checks when the call came.
    op.setOtherNames([&](const QList<StopName> &names) {
        QStringList s;
        for (const StopName &n : names)
            s << n.lang + QLatin1Char('=') + n.name;
        board.log << QStringLiteral("names ") + s.join(QLatin1Char(' '));
    });
    op.reset(QStringLiteral("7"), QStringLiteral("1"));
    // Checked before stepping, because a load problem would be reported here and would explain a
    // wrong log.
    QVERIFY(console.reports.isEmpty());
    // The reset has shown row 1; this step brings up row 2 with its own names.
    op.step(StepDirection::Forward);
    // The names of a row come just before its Japanese name; the reset's own
    // text has none.
    QCOMPARE(
        board.log,
        (QStringList{QStringLiteral("chimei 系統選別中"), QStringLiteral("names en=Shiyakusho-mae"),
                     QStringLiteral("chimei 市役所前"), QStringLiteral("names en=Ekimae"),
                     QStringLiteral("chimei 駅前")}));
}

void TestStopNames::damagedFileIsReportedAndRouteRunsInJapanese() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("7.hy3")), DataIo::encodeFareFile(twoStops()));
    writeFile(dir.filePath(QStringLiteral("7names.csv")),
              "row,lang,name\n1,en,Shiyakusho-mae\n1,en\n");
    Options options;
    options.FareDataFolder = dir.path();
    FareTable table;
    RouteState route;
    Board board;
    Console console;
    int withNames = 0;
    QuietPorts quiet;
    RouteOperation op(options, table, route, board, console, quiet, quiet, quiet, quiet);
    // Counts only calls that carry names. The callback may still be called with an empty list,
    // which clears nothing from this count and is allowed.
    op.setOtherNames([&](const QList<StopName> &names) { withNames += !names.isEmpty(); });
    op.reset(QStringLiteral("7"), QStringLiteral("1"));
    // The damage is reported once and does not stop the reset: the fare file still loads and row 1
    // is shown.
    QCOMPARE(console.reports.size(), 1);
    QVERIFY2(console.reports[0].contains(QStringLiteral("7names.csv")),
             qPrintable(console.reports[0]));
    QCOMPARE(board.log.last(), QStringLiteral("chimei 市役所前"));
    QCOMPARE(withNames, 0);
    QVERIFY(op.stopNames().isEmpty());
}

// The arguments are the names, the current row and the last row. Row 1 announces the destination,
// using the name of the last row; later rows announce their own name.
void TestStopNames::englishSentences() {
    StopNames n;
    n.add(2, QStringLiteral("en"), QStringLiteral("Ekimae"));
    n.add(3, QStringLiteral("en"), QStringLiteral("Midorigaoka"));
    QCOMPARE(englishAnnouncement(n, 2, 3), QStringLiteral("The next stop is Ekimae."));
    // Row 1 has no English name here, and needs none, since the sentence uses row 3, the last
    // stop.
    QCOMPARE(englishAnnouncement(n, 1, 3), QStringLiteral("This bus is bound for Midorigaoka."));
    QCOMPARE(englishAnnouncement(n, 1, 4), QString()); // the last stop has no English name
    // Without the name it needs, the result is empty, so no half-finished sentence is spoken.
    QCOMPARE(englishAnnouncement(n, 4, 4), QString());
}

void TestStopNames::languageSettingsFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("langs");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("english");
    // The file says ko en, but the result is en, ko: languages come back in a fixed order,
    // whatever order they were written in.
    QTest::newRow("all") << QByteArray("[Languages]\nStrip=ko en\nStandSeconds=7\n"
                                       "EnglishAnnouncement=true\n")
                         << QStringList{QStringLiteral("en"), QStringLiteral("ko")} << 7 << true;
    // Unknown tags are dropped one by one while zh-Hant stays. 31 seconds falls back to the
    // default 3 and is not cut to a limit, and English needs the word true, so 1 leaves it off.
    QTest::newRow("unknown tags and out of range")
        << QByteArray("[Languages]\nStrip=fr en-GB zh-Hant\nStandSeconds=31\n"
                      "EnglishAnnouncement=1\n")
        << QStringList{QStringLiteral("zh-Hant")} << 3 << false;
    QTest::newRow("empty") << QByteArray() << QStringList{} << 3 << false;
    // The setting at the top is valid, but an oversized file is ignored as a whole and the
    // defaults apply.
    QTest::newRow("too large") << QByteArray("[Languages]\nStrip=en\n" + QByteArray(70000, '#'))
                               << QStringList{} << 3 << false;
}

void TestStopNames::languageSettingsFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, langs);
    QFETCH(int, seconds);
    QFETCH(bool, english);
    QTemporaryDir dir;
    // Only the last extension is replaced, so the settings lie beside the given file under the
    // same base name.
    const QString path = languageSettingsPath(dir.filePath(QStringLiteral("MT-12.in4")));
    QCOMPARE(path, dir.filePath(QStringLiteral("MT-12.ini")));
    writeFile(path, bytes);
    const LanguageSettings s = loadLanguageSettings(path);
    QCOMPARE(s.languages, langs);
    QCOMPARE(s.standSeconds, seconds);
    QCOMPARE(s.englishAnnouncement, english);
    // What is saved reads back the same.
    QVERIFY(saveLanguageSettings(path, s));
    // The settings compared are those already corrected on loading, so dropped tags and defaults
    // must also survive a save.
    QCOMPARE(loadLanguageSettings(path), s);
}

QTEST_GUILESS_MAIN(TestStopNames)
#include "tst_stopnames.moc"
