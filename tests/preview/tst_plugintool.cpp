// faredata plugin: the checker names the key and line a plug-in fails on,
// and draw makes the ticket's picture for a stop, ticket and date.
#include "PluginFixture.h"

#include <QImage>
#include <QProcess>
#include <QTest>

using namespace PluginFixture;

namespace {

// Runs the faredata program as a separate process and judges it by exit code, output and the file
// it leaves. faredata() collects these in a Run, which every test here reads. The check command is
// tested on a good, a faulty and a missing plug-in, and draw on a ticket whose bar code is read
// back and on arguments it must refuse.
struct Run {
    // Stays -1 unless a process supplies a code, so it matches none of the codes 0, 1 and 2 the
    // tests expect.
    int code = -1;
    QString out, err;
};

Run faredata(const QStringList &args) {
    QProcess p;
    // FAREDATA_EXE is a string literal that the build has to define; the arguments go to the
    // program as a list, so spaces and Japanese text need no quoting.
    p.start(QStringLiteral(FAREDATA_EXE), args);
    p.waitForFinished(60000);
    // A crash is turned into -1, as the exit code means something only after a normal exit. Both
    // streams are read as UTF-8, which keeps Japanese names and paths whole.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestPluginTool : public QObject {
    Q_OBJECT
private slots:
    void checkNamesKeyAndLine();
    void drawsTheTicket();
    void drawRefusesBadArguments_data();
    void drawRefusesBadArguments();
};

void TestPluginTool::checkNamesKeyAndLine() {
    const Run good = faredata({QStringLiteral("plugin"), QStringLiteral("check"),
                               samplePlugin(QStringLiteral("operator.4SP"))});
    QCOMPARE(good.code, 0);
    QVERIFY2(good.out.contains(QStringLiteral("format 2, 230 x 115 pixels")), qPrintable(good.out));

    QTemporaryDir dir;
    const QString bad =
        write(dir, QStringLiteral("bad.4SP"),
              "{\n\"format\": \"MT-12 ticket plug-in\",\n\"version\": 1,\n"
              "\"info\": {\"previewWidth\": 100, \"previewHeight\": 40},\n"
              "\"elements\": [\n  {\"type\": \"text\", \"text\": \"{stop}\"},\n"
              "  {\"type\": \"barcode\", \"symbology\": \"ITF\",\n   \"data\": \"{ticket}\",\n"
              "   \"module\": 12}\n]}\n");
    const Run refused = faredata({QStringLiteral("plugin"), QStringLiteral("check"), bad});
    QCOMPARE(refused.code, 1);
    // The whole text is compared, with path, line, key and reason, so a further message would fail
    // the test as well.
    QCOMPARE(refused.err,
             bad + QStringLiteral(":9: elements[1].module: must be a whole number from 1 to 8\n"));

    const Run missing = faredata({QStringLiteral("plugin"), QStringLiteral("check"),
                                  dir.filePath(QStringLiteral("none.4SP"))});
    QCOMPARE(missing.code, 1);
    // With no file there is no line or key to name, only the path and the reason.
    QCOMPARE(missing.err,
             dir.filePath(QStringLiteral("none.4SP")) + QStringLiteral(": no such file\n"));
}

void TestPluginTool::drawsTheTicket() {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    const Run run =
        faredata({QStringLiteral("plugin"), QStringLiteral("draw"),
                  samplePlugin(QStringLiteral("operator.4SP")), png, QStringLiteral("--stop"),
                  QStringLiteral("みなと中央駅"), QStringLiteral("--ticket"), QStringLiteral("12"),
                  QStringLiteral("--date"), QStringLiteral("2026-12-20"), QStringLiteral("--time"),
                  QStringLiteral("08:05"), QStringLiteral("--route"), QStringLiteral("7"),
                  QStringLiteral("--company"), QStringLiteral("1")});
    QCOMPARE(run.code, 0);
    const QImage image(png);
    // Checked before the decoder is looked for, so the size is tested even where the bar code has
    // to be skipped.
    QCOMPARE(image.size(), QSize(230, 115));
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
    // Company code 3407, route 007, ticket 012: 3407007012; from the right
    // 2*3+1+0+7+0+0+7*3+0+4*3+3 = 50, check 0; eleven digits, so a leading 0.
    QCOMPARE(decode(image), QStringList{QStringLiteral("I2/5:034070070120")});
}

void TestPluginTool::drawRefusesBadArguments_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    // Code 2 goes with a missing or unknown option, code 1 with an option whose value cannot be
    // used.
    QTest::newRow("no date") << QStringList{QStringLiteral("--stop"), QStringLiteral("駅前"),
                                            QStringLiteral("--ticket"), QStringLiteral("1")}
                             << 2;
    QTest::newRow("date not a day")
        << QStringList{QStringLiteral("--stop"),   QStringLiteral("駅前"),
                       QStringLiteral("--ticket"), QStringLiteral("1"),
                       QStringLiteral("--date"),   QStringLiteral("2026-02-30")}
        << 1;
    // 40000 is above 32767, the top of a signed 16-bit number, but below 65535, so a check against
    // the unsigned range would let it through.
    QTest::newRow("ticket past 16 bits")
        << QStringList{QStringLiteral("--stop"),   QStringLiteral("駅前"),
                       QStringLiteral("--ticket"), QStringLiteral("40000"),
                       QStringLiteral("--date"),   QStringLiteral("2026-02-03")}
        << 1;
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--stop"),   QStringLiteral("駅前"),
                       QStringLiteral("--ticket"), QStringLiteral("1"),
                       QStringLiteral("--date"),   QStringLiteral("2026-02-03"),
                       QStringLiteral("--x"),      QStringLiteral("1")}
        << 2;
}

void TestPluginTool::drawRefusesBadArguments() {
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    // The plug-in is a good sample and the picture path can be written, so only the options of the
    // row can cause the refusal.
    const Run run = faredata(QStringList{QStringLiteral("plugin"), QStringLiteral("draw"),
                                         samplePlugin(QStringLiteral("plain.4SP")), png} +
                             options);
    QCOMPARE(run.code, code);
    QVERIFY(!run.err.isEmpty());
    // A refused command must not leave a picture behind, not even an empty one.
    QVERIFY(!QFile::exists(png));
}

QTEST_MAIN(TestPluginTool)
#include "tst_plugintool.moc"
