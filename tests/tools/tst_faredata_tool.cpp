/*
 * Runs the fare data tool as a separate process and checks its exit codes, its output and the
 * files it leaves. The project's own CSV, fare file and full-width code is linked in as well, to
 * prepare input, to read results back and to be tested directly. For damaged files, what the tool
 * says of a reset is held against what the reset's loader does with the same bytes. The tests
 * share one scratch folder, and each writes the scratch files it reads, so none depends on another
 * having run.
 */
#include "FareCsv.h"
#include "FullWidth.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one run of the tool left behind. The output stays as raw bytes, so that a dump can be saved
// and built again unchanged; the messages are decoded as UTF-8 for searching.
struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

// Blocks until the tool ends, for at most 30 seconds. Both channels are read after that, since
// QProcess keeps what arrived while waiting.
Run faredata(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(FAREDATA_EXE), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// A file that can't be opened reads as empty, so the round trip checks the tool's exit codes
// before it compares two files.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY marks the running test as failed but returns only from this helper. The file is
// closed on return, so a tool started next finds all the bytes.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Qt Test calls the private slots in the order declared here. A slot ending in _data fills the
// table for the test it is named after, which then runs once per row.
class TestFareDataTool : public QObject {
    Q_OBJECT
private slots:
    void sampleRoundTrip_data();
    void sampleRoundTrip();
    void shiftJisCsv();
    void quotedNames();
    void csvProblems_data();
    void csvProblems();
    void failedBuildLeavesNoFile();
    void checkReportsDamage();
    void checkSaysWhatTheResetDoes_data();
    void checkSaysWhatTheResetDoes();
    void fullWidthForms_data();
    void fullWidthForms();
    void buildWritesFullWidthWhenAsked();

private:
    // Lives as long as the test object, so files stay from one test or data row to the next and
    // are overwritten where a name is used again.
    QTemporaryDir m_dir;
};

void TestFareDataTool::sampleRoundTrip_data() {
    QTest::addColumn<QString>("csv");
    QTest::newRow("route 1") << QStringLiteral(SAMPLE_CSV_DIR "/1.csv");
    QTest::newRow("route 2") << QStringLiteral(SAMPLE_CSV_DIR "/2.csv");
}

// Goes from CSV to fare file, to CSV and to a second fare file, then compares the two fare files.
// The CSV texts are not compared, because the same rows may be written in more than one way.
void TestFareDataTool::sampleRoundTrip() {
    QFETCH(QString, csv);
    const QString first = m_dir.filePath(QStringLiteral("first.hy3"));
    const QString second = m_dir.filePath(QStringLiteral("second.hy3"));
    const QString dumped = m_dir.filePath(QStringLiteral("dump.csv"));

    Run built = faredata({QStringLiteral("build"), csv, first});
    QCOMPARE(built.code, 0);
    Run dump = faredata({QStringLiteral("dump"), first});
    QCOMPARE(dump.code, 0);
    // The dump goes to standard output, so it has to be saved before it can be built again.
    writeFile(dumped, dump.out);
    QCOMPARE(faredata({QStringLiteral("build"), dumped, second}).code, 0);
    QCOMPARE(readFile(second), readFile(first));

    // The sample routes are what a user expects: 25 to 40 stops, some names
    // long enough to scroll, rising fares for ticket 1.
    const FareCsv::ParseResult parsed = FareCsv::parse(readFile(csv));
    QVERIFY(parsed.problems.isEmpty());
    // This also keeps the row lookups below in range.
    QVERIFY(parsed.rows.size() >= 25 && parsed.rows.size() <= 40);
    int longNames = 0;
    for (const FareRow &row : parsed.rows)
        longNames += row.StopName.size() >= 9 ? 1 : 0;
    QVERIFY(longNames >= 1);
    QVERIFY(parsed.rows.last().fare(1) > parsed.rows.at(1).fare(1));

    Run check = faredata({QStringLiteral("check"), first});
    QCOMPARE(check.code, 0);
    QVERIFY(check.out.contains("a reset accepts sections 1 to"));
}

// The same text is parsed as Shift-JIS and as UTF-8 with a byte-order mark; the parser has to name
// the encoding it found. The heading line gives no row, so the three lines make two rows.
void TestFareDataTool::shiftJisCsv() {
    const QString text =
        QStringLiteral("停留所名,整理券番号,運賃1\r\n駅前,1,0\r\n市役所前,2,210\r\n");
    const FareCsv::ParseResult sjis = FareCsv::parse(Cp932::encode(text));
    QCOMPARE(sjis.encoding, QStringLiteral("Shift-JIS"));
    QVERIFY(sjis.problems.isEmpty());
    QCOMPARE(sjis.rows.size(), 2);
    QCOMPARE(sjis.rows[1].StopName, QStringLiteral("市役所前"));
    QCOMPARE(sjis.rows[1].fare(1), qint16(210));
    QCOMPARE(sjis.rows[1].fare(2), qint16(0)); // missing values are 0

    const FareCsv::ParseResult utf8 = FareCsv::parse("\xEF\xBB\xBF" + text.toUtf8());
    QCOMPARE(utf8.encoding, QStringLiteral("UTF-8"));
    QCOMPARE(utf8.rows[0].StopName, QStringLiteral("駅前"));
}

// A comma and quotation marks inside names have to survive writing and parsing.
void TestFareDataTool::quotedNames() {
    FareRow a;
    a.StopName = QStringLiteral("駅前,北口");
    FareRow b;
    b.StopName = QStringLiteral("\"港\"");
    // Fares counts from 0 and fare() from 1, so this is fare 150. A value in the last column shows
    // that the whole row is written, and -1 that the sign is kept.
    b.Fares[149] = -1;
    const FareCsv::ParseResult back = FareCsv::parse(FareCsv::write({a, b}));
    QVERIFY(back.problems.isEmpty());
    QCOMPARE(back.rows[0].StopName, a.StopName);
    QCOMPARE(back.rows[1].StopName, b.StopName);
    QCOMPARE(back.rows[1].fare(150), qint16(-1));
}

void TestFareDataTool::csvProblems_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    const QByteArray head = "name,ticket,f1\n";
    // Fares are 16-bit signed numbers, which end at 32767.
    QTest::newRow("fare too large") << head + "A,1,40000\n"
                                    << ":2: fare 1 \"40000\"";
    QTest::newRow("not a number") << head + "A,1,0\nB,x,0\n"
                                  << ":3: ticket number \"x\"";
    QTest::newRow("no Shift-JIS form")
        << head + QStringLiteral("한국,1,0\n").toUtf8() << ":2: stop name \"한국\"";
    QTest::newRow("open quote") << head + "\"A,1,0\n"
                                << ":2: unterminated quoted field";
    // One value more than the 150 a row can hold.
    QTest::newRow("too many values") << head + "A,1" + QByteArray(",0").repeated(151) + "\n"
                                     << ":2: 151 fare values";
}

void TestFareDataTool::csvProblems() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    const QString in = m_dir.filePath(QStringLiteral("bad.csv"));
    writeFile(in, csv);
    const Run run =
        faredata({QStringLiteral("build"), in, m_dir.filePath(QStringLiteral("x.hy3"))});
    QCOMPARE(run.code, 1);
    // The full message is the path as given, then the line, then the fault, so a user can find the
    // place.
    QVERIFY2(run.err.contains(in + message), qPrintable(run.err));
    QCOMPARE(faredata({QStringLiteral("check"), in}).code, 1);
}

// A failed build must leave an output file that was there before as it was. The ticket number
// 99999 doesn't fit 16 bits, so the first build fails on its input; the second fails because its
// input doesn't exist.
void TestFareDataTool::failedBuildLeavesNoFile() {
    const QString out = m_dir.filePath(QStringLiteral("kept.hy3"));
    writeFile(out, "old contents");
    const QString in = m_dir.filePath(QStringLiteral("broken.csv"));
    writeFile(in, "name,ticket\nA,99999\n");
    QCOMPARE(faredata({QStringLiteral("build"), in, out}).code, 1);
    QCOMPARE(readFile(out), QByteArray("old contents"));
    QCOMPARE(
        faredata({QStringLiteral("build"), m_dir.filePath(QStringLiteral("none.csv")), out}).code,
        1);
}

void TestFareDataTool::checkReportsDamage() {
    QList<FareRow> rows(3);
    rows[0].StopName = QStringLiteral("駅前");
    QByteArray file = DataIo::encodeFareFile(rows);
    // These two bytes lie in the first row's name. In Shift-JIS 0x81 opens a two-byte character,
    // and 0x20 can't be its second byte.
    file[4] = '\x81';
    file[5] = '\x20';
    const QString cut = m_dir.filePath(QStringLiteral("cut.hy3"));
    // Losing ten bytes at the end damages the last row alone. Both faults must appear in one
    // report, so the check has to go on after the first.
    writeFile(cut, file.left(file.size() - 10));
    const Run run = faredata({QStringLiteral("check"), cut});
    QCOMPARE(run.code, 1);
    QVERIFY(run.out.contains("row 1: the stop name is not valid Shift-JIS"));
    QVERIFY(run.out.contains("row 3 of 3 is cut short"));
    QCOMPARE(faredata({QStringLiteral("dump"), cut}).code, 1);

    const QString big = m_dir.filePath(QStringLiteral("big.hy3"));
    writeFile(big, DataIo::encodeFareFile(QList<FareRow>(302)));
    QVERIFY(faredata({QStringLiteral("check"), big}).out.contains("302 rows; a reset reads only"));
}

// Each row gives a file, the exit code and the starts of lines the check must print. A section is
// accepted only if another row follows it: two rows allow section 1 and no more.
void TestFareDataTool::checkSaysWhatTheResetDoes_data() {
    QTest::addColumn<QString>("file"); // under tests/data/hy3, bytes made by hand
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one byte")
        << "one_byte.hy3" << 1
        << QStringList{QStringLiteral("the file is too short to hold a row count"),
                       QStringLiteral("a reset fails for every section with error 62")};
    // The announced count decides before the data does. Sections 1 to 4 are below 5, so they are
    // tried and fail on the missing data, while section 5 has no row after it and is refused.
    QTest::newRow("announces 5, holds 3")
        << "cut_short.hy3" << 1
        << QStringList{
               QStringLiteral("row count 5"),
               QStringLiteral("a reset fails for sections 1 to 4 with error 62"),
               QStringLiteral("a reset refuses sections 5 to 300: no row follows the section"),
               QStringLiteral("row 4 of 5 is cut short at byte 914")};
    // Refused sections alone don't make a file bad: this one exits with 0 because section 1 can be
    // reset.
    QTest::newRow("two rows") << "two_rows.hy3" << 0
                              << QStringList{QStringLiteral("a reset accepts section 1"),
                                             QStringLiteral("a reset refuses sections 2 to 300")};
    QTest::newRow("no rows") << "zero_rows.hy3" << 1
                             << QStringList{
                                    QStringLiteral("a reset refuses every section: no rows")};
    QTest::newRow("-32768") << "min_count.hy3" << 1
                            << QStringList{
                                   QStringLiteral("a reset fails for every section with error 6")};
    QTest::newRow("name cut") << "name_cut.hy3" << 1
                              << QStringList{QStringLiteral(
                                     "a reset refuses every section: no row follows")};
}

// Checks the printed lines first, then loads the same file with DataIo::LoadFareData and requires
// the tool's words to agree with the result. A change to either side alone makes this test fail.
void TestFareDataTool::checkSaysWhatTheResetDoes() {
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    const QString path = QStringLiteral(MT_TEST_DATA "/hy3/") + file;
    const Run run = faredata({QStringLiteral("check"), path});
    const QString out = QString::fromUtf8(run.out);
    QCOMPARE(run.code, code);
    for (const QString &line : lines)
        QVERIFY2(out.contains(path + QStringLiteral(": ") + line), qPrintable(out));
    // What the reset itself does with the same file, for every section.
    for (int section = 1; section <= 300; section += 299) {
        // The step of 299 takes the loop to sections 1 and 300, the two ends of the range. Each
        // gets a fresh table and state, so the first load can't affect the second.
        FareTable table;
        RouteState state;
        QString did;
        try {
            // The three outcomes become the verbs the tool prints: a normal return accepts or
            // refuses, and an AppError means the reset fails. They go into the pattern below, so
            // they must match the tool's wording.
            const DataIo::LoadResult r = DataIo::LoadFareData(path, qint16(section), table, state);
            did = r == DataIo::LoadResult::Accepted ? QStringLiteral("accepts")
                                                    : QStringLiteral("refuses");
        } catch (const AppError &e) {
            did = QStringLiteral("fails for");
        }
        const QRegularExpression says(QStringLiteral("a reset %1 (every section|sections? (\\d+)"
                                                     "( to (\\d+))?)")
                                          .arg(did));
        bool covered = false;
        for (auto it = says.globalMatch(out); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Group 2 is the first section and group 4 the last. "every section" has neither and
            // means 1 to 300, "section 1" means 1 to 1, and "sections 2 to 300" gives both ends.
            const int first = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
            const int last = m.captured(2).isEmpty()   ? 300
                             : m.captured(4).isEmpty() ? first
                                                       : m.captured(4).toInt();
            // The tool may print several ranges with the same verb; one that holds the section is
            // enough.
            covered = covered || (section >= first && section <= last);
        }
        QVERIFY2(covered,
                 qPrintable(QStringLiteral("section %1: the reset %2 it\n").arg(section).arg(did) +
                            out));
    }
}

void TestFareDataTool::fullWidthForms_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wide");
    QTest::newRow("digit") << u"高砂5丁目"_qs << u"高砂５丁目"_qs;
    QTest::newRow("Latin letters") << u"JRアパート前"_qs << u"ＪＲアパート前"_qs;
    QTest::newRow("letters at the start") << u"NHK前"_qs << u"ＮＨＫ前"_qs;
    // In Unicode the full-width forms lie 0xFEE0 above the ASCII signs, but the blank doesn't
    // follow that rule: it becomes the ideographic space U+3000.
    QTest::newRow("blank and punctuation")
        << u"市役所 (北口)-1~2"_qs << u"市役所　（北口）－１～２"_qs;
    QTest::newRow("every ASCII sign") << u"!#$%&*+,./:;<=>?@[\\]^_`{|}"_qs
                                      << u"！＃＄％＆＊＋，．／：；＜＝＞？＠［＼］＾＿｀｛｜｝"_qs;
    // A half-width kana and its sound mark are two characters that join into one, so these 13
    // characters become 11.
    QTest::newRow("half-width katakana with sound marks")
        << u"ﾊﾞｽﾀｰﾐﾅﾙ･ﾎﾟｰﾄ"_qs << u"バスターミナル・ポート"_qs;
    QTest::newRow("ヴ, ヅ, small kana, brackets") << u"ｳﾞｨﾗ｢ﾂﾞｯ｣｡､"_qs << u"ヴィラ「ヅッ」。、"_qs;
    // A mark that can't join the character before it stays as a full-width mark of its own. ﾏ
    // takes neither mark, so five characters remain five.
    QTest::newRow("a sound mark that composes with nothing") << u"ｱﾞﾏﾟﾞ"_qs << u"ア゛マ゜゛"_qs;
    // Converting a name a second time must change nothing.
    QTest::newRow("full-width already, kanji, kana")
        << u"ＪＲ駅前　ひがし"_qs << u"ＪＲ駅前　ひがし"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestFareDataTool::fullWidthForms() {
    QFETCH(QString, name);
    QFETCH(QString, wide);
    // Once this holds, measuring the expected text below measures the result too: 高砂５丁目 has 5
    // characters and 10 bytes.
    QCOMPARE(toFullWidth(name), wide);
    // Every character of the result is two bytes on the board.
    QCOMPARE(LenB_ASCII(wide), 2 * wide.size());
}

void TestFareDataTool::buildWritesFullWidthWhenAsked() {
    const QString in = m_dir.filePath(QStringLiteral("narrow.csv"));
    writeFile(in, u"name,ticket\n高砂5丁目,1\nJRアパート前,2\n駅前,3\n"_qs.toUtf8());
    const QString out = m_dir.filePath(QStringLiteral("narrow.hy3"));
    // Reads the output file anew at each call, so the same lambda serves after each build. The
    // rows pass through CSV text on the way to the names.
    const auto names = [&] {
        QByteArray bytes = readFile(out);
        const FareCsv::ParseResult back = FareCsv::parse([&] {
            // The buffer reads from the local array without copying it, so the array has to
            // outlive it.
            QBuffer b(&bytes);
            b.open(QIODevice::ReadOnly);
            return FareCsv::write(DataIo::readFareFile(b, std::nullopt).rows);
        }());
        QStringList n;
        for (const FareRow &r : back.rows)
            n << r.StopName;
        return n;
    };
    // As given by default.
    Run run = faredata({QStringLiteral("build"), in, out});
    QCOMPARE(run.code, 0);
    QCOMPARE(names(), QStringList({u"高砂5丁目"_qs, u"JRアパート前"_qs, u"駅前"_qs}));
    run = faredata({QStringLiteral("build"), in, out, QStringLiteral("--full-width")});
    QCOMPARE(run.code, 0);
    // Three rows but two names: 駅前 has no narrow characters, so it isn't counted. The whole output
    // is compared, so any further line would fail.
    QCOMPARE(run.out, (out + u": 2 names written in full-width forms\n"_qs).toUtf8());
    QCOMPARE(names(), QStringList({u"高砂５丁目"_qs, u"ＪＲアパート前"_qs, u"駅前"_qs}));
    // The option may come first, an unknown one is refused.
    QCOMPARE(faredata({QStringLiteral("build"), QStringLiteral("--full-width"), in, out}).code, 0);
    // Exit code 2 sets a wrong command line apart from the 1 given for bad data.
    QCOMPARE(faredata({QStringLiteral("build"), in, out, QStringLiteral("--wide")}).code, 2);
}

// The tests need no window, so this main runs them without a display.
QTEST_GUILESS_MAIN(TestFareDataTool)
#include "tst_faredata_tool.moc"
