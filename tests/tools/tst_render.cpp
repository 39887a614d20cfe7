// The headless board against the board window, and the sheet and lint
// commands as a user runs them.
#include "FareCsv.h"
#include "GtfsFixture.h"
#include "Lint.h"
#include "QuietPorts.h"
#include "RenderBoard.h"

#include "console/BacklightGroup.h"
#include "controls/K_Degit.h"
#include "display/PanelLayout.h"
#include "options/ApplyOptions.h"
#include "panel/Form1.h"
#include "panel/PanelBoard.h"
#include "route/RouteOperation.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Holds what a test can compare after one run of the tool. Standard error is not kept, so texts
// written there are out of reach of these tests.
struct Run {
    int code = -1;
    QString out;
};

// Starts the built tool as a separate process, so its argument handling, output and exit code are
// tested together. The wait ends after 60 seconds at the latest, and the output is read only after
// it.
Run faredata(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(FAREDATA_EXE), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// Builds a row with its fares put in from the front: fares[0] goes to slot 0, which is fare cell
// 1. Slots past the end of the list keep the default of FareRow, so the list must not be longer
// than Fares.
FareRow row(const QString &name, qint16 ticket, QList<qint16> fares = {}) {
    FareRow r;
    r.StopName = name;
    r.TicketNumber = ticket;
    for (int k = 0; k < fares.size(); ++k)
        r.Fares[static_cast<size_t>(k)] = fares[k];
    return r;
}

// The route operation's other ports, all quiet: no late-night fare, no
// sounds, no lists, no wait, no ticket.
// The window as the program leaves it: the start-up defaults step with the
// options, the lamp test's zeros, then the display update of row n.
QImage windowBoard(const QList<FareRow> &rows, int n, Options o) {
    // The options come in by value because their address goes to the backlight and they pass
    // through the start-up step. Whatever those do with them, the caller's settings stay as
    // renderBoard saw them.
    Form1 board;
    BacklightGroup backlight;
    backlight.bind(&board, &o, nullptr);
    ApplyOptions::InitPanelDefaults(o, board, backlight);
    // Board.Degit counts cells from 1 and the array from 0, so cell k lands at index k - 1.
    std::array<K_Degit *, 12> cells{};
    for (int k = 1; k <= 12; ++k) {
        cells[static_cast<size_t>(k - 1)] = board.Degit(k);
        board.Degit(k)->setValue(qint16(0));
    }
    PanelBoard view(cells, board.ChimeiCtl());
    // The table counts rows and columns from 1: the name goes in column 1, the ticket number in
    // column 2 and fare k in column k + 2, so fare 1 is in column 3.
    FareTable table;
    for (int r = 1; r <= rows.size(); ++r) {
        table.SetFareCell(r, 1, rows[r - 1].StopName);
        table.SetFareCell(r, 2, rows[r - 1].TicketNumber);
        for (int k = 1; k <= FareRow::FareCount; ++k)
            table.SetFareCell(r, k + 2, rows[r - 1].fare(k));
    }
    RouteState route{QStringLiteral("7"), 1, static_cast<qint16>(rows.size()),
                     static_cast<qint16>(n)};
    QuietPorts quiet;
    RouteOperation operation(o, table, route, view, quiet, quiet, quiet, quiet, quiet);
    operation.DispData(n);
    // QImage's comparison also looks at the pixel format, so the grabbed window is brought to
    // RGB32 before it is compared with the drawn board.
    return board.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The file closes when f goes out of scope, so the bytes are on their way to disk before a caller
// starts the tool on it. Opening with WriteOnly empties an existing file first.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Tests the drawing and the lint on two levels. The renderer is first held against the real Form1
// window inside the process. The tool's own output is then held against that renderer or the
// expected findings. A slot ending in _data supplies the rows for the slot of the same name.
class TestRender : public QObject {
    Q_OBJECT
private slots:
    void boardIsTheWindowsBoard_data();
    void boardIsTheWindowsBoard();
    void sheetHoldsEveryStop();
    void renderCommand();
    void lintFindings_data();
    void lintFindings();
    void lintSamplesClean_data();
    void lintSamplesClean();
    void outputsOnlyOverRegularFiles_data();
    void outputsOnlyOverRegularFiles();

private:
    // One directory serves the whole test object. The render and lint tests use different file
    // names in it, and each lint row writes lint.csv anew.
    QTemporaryDir m_dir;
};

void TestRender::boardIsTheWindowsBoard_data() {
    QTest::addColumn<int>("stop");
    QTest::addColumn<qint16>("tsugiwa");
    QTest::addColumn<bool>("changed"); // other colours, faces, numbering, information numbers
    QTest::newRow("first stop") << 1 << qint16(-1) << false;
    QTest::newRow("a later stop, fares and -1") << 3 << qint16(-1) << false;
    QTest::newRow("with 次は") << 2 << qint16(2) << false;
    QTest::newRow("changed options, small は") << 3 << qint16(1) << true;
}

// Draws the same stop by both routes, renderBoard and a real Form1, and asks for equality pixel by
// pixel.
void TestRender::boardIsTheWindowsBoard() {
    QFETCH(int, stop);
    QFETCH(qint16, tsugiwa);
    QFETCH(bool, changed);
    // The rows have no fare, one fare and three fares. Stop 3 thus puts an ordinary fare, the
    // value -1 and the four-digit 1250 on a single board.
    const QList<FareRow> rows{row(QStringLiteral("みなと駅前"), 1),
                              row(QStringLiteral("本町"), 2, {170}),
                              row(QStringLiteral("市役所前"), 3, {210, -1, 1250})};
    BoardSettings settings;
    // This is a reference into settings, so the changes below reach renderBoard through settings
    // and windowBoard through settings.options alike.
    Options &o = settings.options;
    o.TsugiwaMode = tsugiwa;
    if (changed) {
        o.DigitBackColor = RGB(0, 0, 64);
        o.DigitUnlitColor = RGB(40, 40, 90);
        o.DigitLitColor = RGB(255, 80, 40);
        o.StopNameBackColor = RGB(10, 10, 10);
        o.StopNameForeColor = RGB(0, 255, 128);
        o.StopNameFontMode = 1;
        o.StopNameBold = 1;
        o.TsugiwaColor = RGB(255, 0, 255);
        o.TsugiwaFontMode = 2;
        o.TicketNumberStyle = 3;
        o.TicketNumberZeroPad = 1;
        o.InfoDigits.StopOrder = {1, 11}; // the stop's number in cell 12
    }
    const QImage drawn = renderBoard(rows, stop, QStringLiteral("7"), settings);
    const QImage shown = windowBoard(rows, stop, settings.options);
    // The sizes go first because a mismatch there prints both values, while the pixel comparison
    // below only says true or false.
    QCOMPARE(drawn.size(), shown.size());
    QVERIFY(drawn == shown);
}

void TestRender::sheetHoldsEveryStop() {
    QList<FareRow> rows;
    // Row r gets r - 1 fares of 100 + 10 * r and a full-width digit in its name: row 2 has one
    // fare of 120, row 6 has five of 160. The boards therefore differ, and one drawn in another's
    // place would be noticed.
    for (int r = 1; r <= 6; ++r)
        rows << row(QStringLiteral("停留所") + QString(QChar(u'０' + r)), qint16(r),
                    QList<qint16>(r - 1, qint16(100 + 10 * r)));
    const BoardSettings settings;
    const QImage sheet = renderSheet(rows, QStringLiteral("7"), settings, 4);
    // Four boards on the first line, two on the second, each with a caption.
    constexpr int Gap = 16, W = 529, H = 282, Caption = 30;
    // With these numbers the sheet is 16 + 4 * 545 = 2196 wide and 16 + 2 * 328 = 672 high.
    QCOMPARE(sheet.size(), QSize(Gap + 4 * (W + Gap), Gap + 2 * (H + Caption + Gap)));
    for (int r : {1, 4, 6}) {
        const QPoint at(Gap + (r - 1) % 4 * (W + Gap), Gap + (r - 1) / 4 * (H + Caption + Gap));
        QVERIFY2(sheet.copy(QRect(at, QSize(W, H))) ==
                     renderBoard(rows, r, QStringLiteral("7"), settings),
                 qPrintable(QString::number(r)));
        // The caption under the board carries ink.
        const QImage caption = sheet.copy(QRect(at + QPoint(0, H), QSize(W, Caption)));
        // One pixel that is not white is enough, so both loops stop at the first. The wording of
        // the caption is not checked.
        bool ink = false;
        for (int y = 0; y < caption.height() && !ink; ++y)
            for (int x = 0; x < caption.width() && !ink; ++x)
                ink = caption.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(ink);
    }
    // The space after the last board stays white.
    const QPoint empty(Gap + 2 * (W + Gap) + 100, Gap + (H + Caption + Gap) + 100);
    // The point is (1206, 444), inside the place a seventh board would take.
    QCOMPARE(sheet.pixel(empty), qRgb(255, 255, 255));
}

// Goes the whole way from CSV through build to a fare file, and from there through render to a
// PNG.
void TestRender::renderCommand() {
    const QList<FareRow> rows{row(QStringLiteral("みなと駅前"), 1),
                              row(QStringLiteral("本町"), 2, {170})};
    const QString csv = m_dir.filePath(QStringLiteral("7.csv"));
    const QString hy3 = m_dir.filePath(QStringLiteral("7.hy3"));
    writeFile(csv, FareCsv::write(rows));
    QCOMPARE(faredata({QStringLiteral("build"), csv, hy3}).code, 0);

    const QString png = m_dir.filePath(QStringLiteral("stop2.png"));
    QCOMPARE(faredata({QStringLiteral("render"), hy3, png, QStringLiteral("--stop"),
                       QStringLiteral("2")})
                 .code,
             0);
    QImage image(png);
    // No argument names the route apart from the file names, yet the expected board is drawn for
    // "7" with default settings. PNG loses no colour, so exact equality can be asked for.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             renderBoard(rows, 2, QStringLiteral("7"), BoardSettings()));
    // Cell 1 lights its fare in the lit colour; cell 2 shows nothing lit.
    auto lit = [&](int k) {
        // QRect's right() and bottom() are the last pixels inside it, hence the <= in both loops.
        // Only an exact match of the colour counts, so a blended edge pixel would not pass for a
        // lit one.
        const QRect r = PanelLayout::cellRect(k);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) == qRgb(248, 210, 114))
                    return true;
        return false;
    };
    QVERIFY(lit(1));
    QVERIFY(!lit(2));

    // The file has two rows, so stop 3 does not exist and the command has to exit with 1.
    QCOMPARE(faredata({QStringLiteral("render"), hy3, png, QStringLiteral("--stop"),
                       QStringLiteral("3")})
                 .code,
             1);
    QCOMPARE(faredata({QStringLiteral("render"), hy3, png, QStringLiteral("--sheet")}).code, 0);
    // Two stops make a sheet two boards wide, 16 + 2 * 545 = 1106, with no room kept for further
    // columns.
    QCOMPARE(QImage(png).width(), 16 + 2 * (529 + 16));
}

// The expected texts are compared as an ordered list, so both their wording and their order within
// a row matter.
void TestRender::lintFindings_data() {
    QTest::addColumn<QList<FareRow>>("rows");
    QTest::addColumn<QStringList>("findings"); // "row: text", informations marked "info"
    const QString tenth = QStringLiteral("新港ふれあい公園入口");
    // The 0 in the second fare cell of row 3 brings no finding, since no earlier row has a fare in
    // that cell.
    QTest::newRow("clean") << QList<FareRow>{row(QStringLiteral("駅前"), 1),
                                             row(QStringLiteral("本町"), 1, {170}),
                                             row(QStringLiteral("港"), 2, {190, 0})}
                           << QStringList();
    QTest::newRow("a fare falls, ticket numbers go down")
        << QList<FareRow>{row(QStringLiteral("駅前"), 1), row(QStringLiteral("本町"), 2, {190}),
                          row(QStringLiteral("港"), 1, {170, 170})}
        << QStringList{QStringLiteral("3: the fare for ticket 1 falls to 170 from 190 at row 2"),
                       QStringLiteral("3: the ticket number goes down from 2 to 1")};
    // A 0 does count as a fall once an earlier row holds a fare in the same cell, here 170 at row
    // 2.
    QTest::newRow("a fare falls back to 0 further on")
        << QList<FareRow>{row(QStringLiteral("駅前"), 1), row(QStringLiteral("本町"), 1, {170}),
                          row(QStringLiteral("港"), 2, {0})}
        << QStringList{QStringLiteral("3: the fare for ticket 1 falls to 0 from 170 at row 2")};
    // The name is a single space, which has to count as empty. The marker is reported as
    // information and not as a fall.
    QTest::newRow("empty name, -1 marker")
        << QList<FareRow>{row(QStringLiteral("駅前"), 1), row(QStringLiteral(" "), 1, {-1})}
        << QStringList{QStringLiteral("2: info: fare cell 1 holds the marker -1"),
                       QStringLiteral("2: the stop name is empty")};
    QTest::newRow("no glyph, single-byte characters")
        << QList<FareRow>{row(QStringLiteral("駅前\uE000"), 1),
                          row(QStringLiteral("JR本町"), 1, {170})}
        << QStringList{QStringLiteral(
                           "1: the stop-name face has no glyph for 「\uE000」 in 「駅前\uE000」"),
                       QStringLiteral(
                           "2: 「JR本町」 holds single-byte characters 「JR」; the board draws two "
                           "bytes a character, so what follows them is drawn wrong (faredata build "
                           "--full-width writes their full-width forms)")};
    // The three names have 10, 7 and 5 characters. The first scrolls by itself, the second only
    // beside 「次は」, and the third brings no finding.
    QTest::newRow("long names")
        << QList<FareRow>{row(tenth, 1), row(QStringLiteral("緑ヶ丘小学校前"), 1, {170}),
                          row(QStringLiteral("中央図書館"), 1, {190})}
        << QStringList{
               QStringLiteral("1: info: 「") + tenth +
                   QStringLiteral("」 (10 characters) is too long to stand and scrolls"),
               QStringLiteral(
                   "2: info: 「緑ヶ丘小学校前」 (7 characters) scrolls when 「次は」 is shown")};
}

// Checks the same rows twice: through lintRows directly, then through a CSV file and the lint
// command. The second pass also needs the odd names to survive the writing and reading of the CSV.
void TestRender::lintFindings() {
    QFETCH(QList<FareRow>, rows);
    QFETCH(QStringList, findings);
    QStringList got;
    for (const LintFinding &f : lintRows(rows))
        got << QString::number(f.row) + QStringLiteral(": ") +
                   (f.kind == LintFinding::Kind::Info ? QStringLiteral("info: ") : QString()) +
                   f.text;
    QCOMPARE(got, findings);

    // The command prints them as file:row and exits 1 only for problems.
    const QString csv = m_dir.filePath(QStringLiteral("lint.csv"));
    writeFile(csv, FareCsv::write(rows));
    const Run run = faredata({QStringLiteral("lint"), csv});
    QStringList expected;
    // A finding "3: ..." becomes "<path of lint.csv>:3: ..." in the command's output.
    for (const QString &f : findings)
        expected << csv + QLatin1Char(':') + f;
    QCOMPARE(run.out, expected.isEmpty() ? QString()
                                         : expected.join(QLatin1Char('\n')) + QStringLiteral("\n"));
    // The findings start with the row number, so an information reads "2: info: ..." and contains
    // this mark. A list of informations alone, as in the long names row, must still exit with 0.
    const bool problems = std::any_of(findings.begin(), findings.end(), [](const QString &f) {
        return !f.contains(QLatin1String(": info: "));
    });
    QCOMPARE(run.code, problems ? 1 : 0);
}

void TestRender::lintSamplesClean_data() {
    QTest::addColumn<QString>("file");
    // Each sample route is linted as a fare file and as CSV. The directory macros are string
    // literals joined to the pattern at compile time, so only %1 is filled in here.
    for (const char *route : {"1", "2"}) {
        QTest::newRow(route) << QStringLiteral(MT_SAMPLE_DATA "/%1.hy3").arg(QLatin1String(route));
        QTest::newRow((QByteArray(route) + " csv").constData())
            << QStringLiteral(SAMPLE_CSV_DIR "/%1.csv").arg(QLatin1String(route));
    }
}

void TestRender::lintSamplesClean() {
    QFETCH(QString, file);
    const Run run = faredata({QStringLiteral("lint"), file});
    QCOMPARE(run.code, 0);
    // The output ends with a line feed, which would leave an empty last piece. Skipping empty
    // parts keeps that piece from failing the check.
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.contains(QLatin1String(": info: ")), qPrintable(line));
}

void TestRender::outputsOnlyOverRegularFiles_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("render") << "render";
    QTest::newRow("gtfs") << "gtfs";
    QTest::newRow("build") << "build";
}

void TestRender::outputsOnlyOverRegularFiles() {
    // A save file renames its result over the target: over a FIFO (or, for
    // root, /dev/null) that would put a plain file in the device's place.
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out"));
    // Opening a FIFO for writing normally waits for a reader, and there is none here. A command
    // that simply opened it would hang until the time limit in faredata.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString csv = dir.filePath(QStringLiteral("7.csv"));
    const QString hy3 = dir.filePath(QStringLiteral("7.hy3"));
    writeFile(csv, FareCsv::write(
                       {row(QStringLiteral("駅前"), 1), row(QStringLiteral("本町"), 1, {170})}));
    // The same build to an ordinary target has to succeed first. This shows that the input is
    // good, so the exit code 1 below comes from the target.
    QCOMPARE(faredata({QStringLiteral("build"), csv, hy3}).code, 0);
    QVERIFY(GtfsFixture::writeFolder(dir.filePath(QStringLiteral("feed"))));
    QStringList args;
    if (command == QLatin1String("render"))
        args = {command, hy3, fifo};
    else if (command == QLatin1String("gtfs"))
        args = {command, dir.filePath(QStringLiteral("feed")), QStringLiteral("R7"), fifo};
    else
        args = {command, csv, fifo};
    const Run run = faredata(args);
    QCOMPARE(run.code, 1);
    struct stat st {};
    // The exit code alone would not show that the target was left in place, so the name is looked
    // up again and must still be a FIFO.
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
}

// The tests create widgets, which need the application object this macro sets up. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
