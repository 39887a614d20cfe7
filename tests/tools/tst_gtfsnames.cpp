// Names in other languages through the fare-data tool: from a feed's
// translations.txt in both its layouts, from extra CSV columns, and back.

#include "base/Fonts.h"
#include "display/ChimeiOtherLayout.h"
#include "display/PanelArt.h"
#include "display/PanelLayout.h"
#include "model/Options.h"
#include "route/StopNames.h"

#include "GtfsFixture.h"

#include <QImage>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

// Runs the tool to its end, waiting up to 60 seconds, and keeps its exit code and both streams as
// UTF-8 text.
Run faredata(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(FAREDATA_EXE), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened gives "(missing)", so a failed comparison shows whether the file
// was absent or merely empty.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A failed QVERIFY returns from this helper only. It marks the test as failed, but the calling
// test carries on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// MT_TEST_DATA has to be a string literal for this joining to work. The path ends in a slash, so
// callers append a name directly.
const QString kData = QStringLiteral(MT_TEST_DATA "/gtfs-names/");

} // namespace

// The names travel in a file beside the fare file: 7.hy3 goes with 7names.csv. The gtfs and build
// commands write it, dump and render look for it by that name, and its rows are numbered like the
// rows of the fare file.
class TestGtfsNames : public QObject {
    Q_OBJECT
private slots:
    void feedLayouts_data();
    void feedLayouts();
    void namesOnlyWhenAsked();
    void route7OfTheTestFeed();
    void buildColumnsAndDumpBack();
    void badNameColumns();
    void picturesInLanguages();
};

void TestGtfsNames::feedLayouts_data() {
    QTest::addColumn<QString>("feed");
    // GTFS's layout: by stop_id and by field_value, a stop_id winning over
    // the name, readings and other tables left out, a quoted comma.
    QTest::newRow("table_name layout") << "current";
    // GTFS-JP's older layout, whose trans_id is the Japanese name.
    QTest::newRow("trans_id layout") << "older";
}

// Each feed folder has its expected result next to it, current_names.csv for current. Both layouts
// must give the same summary, with the languages in the same order.
void TestGtfsNames::feedLayouts() {
    QFETCH(QString, feed);
    QTemporaryDir dir;
    const Run r = faredata({QStringLiteral("gtfs"), kData + feed, QStringLiteral("R1"),
                            dir.filePath(QStringLiteral("1.hy3")), QStringLiteral("--names"),
                            dir.filePath(QStringLiteral("1names.csv"))});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("1names.csv"))),
             bytesOf(kData + feed + QStringLiteral("_names.csv")));
    QVERIFY2(r.out.contains(QStringLiteral("3 stops named in en zh-Hans ko zh-Hant")),
             qPrintable(r.out));
}

void TestGtfsNames::route7OfTheTestFeed() {
    // The suite's feed as a zip: its longest trip of R7 visits 緑が丘 twice,
    // named by field_value, the others by stop_id.
    QTemporaryDir dir;
    QVERIFY(GtfsFixture::writeZip(dir.filePath(QStringLiteral("feed.zip"))));
    const Run r = faredata({QStringLiteral("gtfs"), dir.filePath(QStringLiteral("feed.zip")),
                            QStringLiteral("R7"), dir.filePath(QStringLiteral("7.hy3")),
                            QStringLiteral("--names"), dir.filePath(QStringLiteral("7names.csv"))});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The row is the stop's position in the trip, so 緑が丘 is written out for row 5 and again for
    // row 7. A language a stop lacks gets no line: row 4 has English only. Within a row the order
    // is en, zh-Hans, ko, zh-Hant.
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("7names.csv"))),
             QByteArray("row,lang,name\n"
                        "1,en,Minato-ekimae\n1,zh-Hans,港站前\n1,ko,미나토역앞\n"
                        "2,en,Hommachi 1-chome\n"
                        "3,en,Shiyakusho-mae\n3,zh-Hans,市政府前\n3,ko,시청앞\n3,zh-Hant,市政府前\n"
                        "4,en,Chuo Byoin\n"
                        "5,en,Midorigaoka\n5,ko,미도리가오카\n"
                        "6,en,Yamanoue Danchi\n"
                        "7,en,Midorigaoka\n7,ko,미도리가오카\n"
                        "8,en,Kitanosawa\n8,zh-Hans,北之泽\n8,ko,기타노사와\n"));
}

void TestGtfsNames::namesOnlyWhenAsked() {
    QTemporaryDir dir;
    const Run r = faredata({QStringLiteral("gtfs"), kData + QStringLiteral("current"),
                            QStringLiteral("R1"), dir.filePath(QStringLiteral("1.hy3"))});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The folder must hold the fare file alone; a names file appears only with --names, even when
    // the feed has translations.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("1.hy3")});
}

void TestGtfsNames::buildColumnsAndDumpBack() {
    QTemporaryDir dir;
    // Name columns anywhere in the header; an empty cell is no name.
    writeFile(dir.filePath(QStringLiteral("7.csv")), "停留所名,name_en,整理券番号,運賃1,name_ko\n"
                                                     "市役所前,Shiyakusho-mae,1,0,시청앞\n"
                                                     "駅前,\"Station, North\",2,200,\n");
    Run r = faredata({QStringLiteral("build"), dir.filePath(QStringLiteral("7.csv")),
                      dir.filePath(QStringLiteral("7.hy3"))});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // build needs no option for this: the name columns alone make it write 7names.csv. The second
    // stop's empty name_ko gives no line, and the name with a comma is quoted again.
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("7names.csv"))),
             QByteArray("row,lang,name\n1,en,Shiyakusho-mae\n1,ko,시청앞\n"
                        "2,en,\"Station, North\"\n"));
    // The fares are those of the CSV without the name columns.
    r = faredata({QStringLiteral("dump"), dir.filePath(QStringLiteral("7.hy3"))});
    QCOMPARE(r.code, 0);
    // dump joins the two files. The name columns now stand together after the stop's name,
    // wherever they were in the source, and a missing name becomes an empty cell.
    QCOMPARE(r.out, QStringLiteral("停留所名,name_en,name_ko,整理券番号,運賃1\n"
                                   "市役所前,Shiyakusho-mae,시청앞,1,0\n"
                                   "駅前,\"Station, North\",,2,200\n"));
    // The dump builds back to the same two files.
    writeFile(dir.filePath(QStringLiteral("8.csv")), r.out.toUtf8());
    QCOMPARE(faredata({QStringLiteral("build"), dir.filePath(QStringLiteral("8.csv")),
                       dir.filePath(QStringLiteral("8.hy3"))})
                 .code,
             0);
    // The columns of 8.csv are in another order than those of 7.csv, yet both files must be the
    // same byte for byte. This shows that neither the order nor the round trip loses anything.
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("8.hy3"))),
             bytesOf(dir.filePath(QStringLiteral("7.hy3"))));
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("8names.csv"))),
             bytesOf(dir.filePath(QStringLiteral("7names.csv"))));

    // Without name columns, build writes no names file and leaves one alone.
    writeFile(dir.filePath(QStringLiteral("9.csv")), "停留所名,整理券番号\n駅前,1\n");
    // Put there before the build, as a file someone made by hand; building must not delete or
    // empty it.
    writeFile(dir.filePath(QStringLiteral("9names.csv")), "row,lang,name\n1,en,Kept\n");
    QCOMPARE(faredata({QStringLiteral("build"), dir.filePath(QStringLiteral("9.csv")),
                       dir.filePath(QStringLiteral("9.hy3"))})
                 .code,
             0);
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("9names.csv"))),
             QByteArray("row,lang,name\n1,en,Kept\n"));
}

void TestGtfsNames::badNameColumns() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("7.csv")),
              "停留所名,name_english!,整理券番号\n駅前,X,1\n");
    Run r = faredata({QStringLiteral("build"), dir.filePath(QStringLiteral("7.csv")),
                      dir.filePath(QStringLiteral("7.hy3"))});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("7.csv:1:")) &&
                 r.err.contains(QStringLiteral("language tag")),
             qPrintable(r.err));
    // The header is refused before a fare file is written.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("7.hy3"))));

    // A damaged names file beside a fare file stops the dump with its line.
    writeFile(dir.filePath(QStringLiteral("8.csv")), "停留所名,整理券番号\n駅前,1\n");
    QCOMPARE(faredata({QStringLiteral("build"), dir.filePath(QStringLiteral("8.csv")),
                       dir.filePath(QStringLiteral("8.hy3"))})
                 .code,
             0);
    writeFile(dir.filePath(QStringLiteral("8names.csv")), "row,lang,name\n1,en\n");
    r = faredata({QStringLiteral("dump"), dir.filePath(QStringLiteral("8.hy3"))});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("8names.csv")) &&
                 r.err.contains(QStringLiteral("2 行目")),
             qPrintable(r.err));
}

void TestGtfsNames::picturesInLanguages() {
    // This process draws the pictures to compare with, so the font substitutions have to be in
    // place before its first drawing.
    installFontSubstitutions();
    QTemporaryDir dir;
    const QString hy3 = dir.filePath(QStringLiteral("1.hy3"));
    QCOMPARE(
        faredata({QStringLiteral("gtfs"), kData + QStringLiteral("current"), QStringLiteral("R1"),
                  hy3, QStringLiteral("--names"), dir.filePath(QStringLiteral("1names.csv"))})
            .code,
        0);
    // Without --lang the picture is in Japanese; it is the base from which the expected English
    // one is made.
    QCOMPARE(faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("ja.png")),
                       QStringLiteral("--stop"), QStringLiteral("1")})
                 .code,
             0);
    Run r = faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("en.png")),
                      QStringLiteral("--stop"), QStringLiteral("1"), QStringLiteral("--lang"),
                      QStringLiteral("en")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QImage ja(dir.filePath(QStringLiteral("ja.png"))),
        en(dir.filePath(QStringLiteral("en.png")));
    // Equal sizes are needed by the loop below, which reads both pictures at the same coordinates.
    QCOMPARE(en.size(), ja.size());
    // Only the strip and the plate differ: the strip shows the English line
    // of the first stop (no prefix) with the default options' colours, the
    // plate is bare.
    const QRect strip = PanelLayout::Strip;
    const Options o = Options::defaults(QDate::currentDate());
    ChimeiStyle style;
    style.backColor = o.StopNameBackColor;
    style.foreColor = o.StopNameForeColor;
    style.fontMode = o.StopNameFontMode;
    style.tsugiwaColor = o.TsugiwaColor;
    // Drawn by the program's own function, so the test checks that render puts this line in the
    // right place, not how the letters look.
    const QImage line =
        drawChimeiOther(style, QStringLiteral("en"), QString(), QStringLiteral("Shiyakusho-mae"));
    // The Japanese picture with its plate painted over without a prefix: what the English one must
    // look like outside the strip.
    QImage bare = ja.convertToFormat(QImage::Format_RGB32);
    {
        // The inner block destroys the painter, which ends the painting before the image is read.
        QPainter painter(&bare);
        PanelArt::paintPrefixPlate(painter, QString(), QString());
    }
    for (int y = 0; y < ja.height(); ++y)
        for (int x = 0; x < ja.width(); ++x) {
            const QPoint at(x, y);
            // Inside the strip the line is shifted up by one pixel: the strip's top row shows row
            // 1 of the drawn line, not row 0. The height test keeps the lookup inside the line's
            // image, so strip rows beyond it are not compared.
            if (!strip.contains(at))
                QVERIFY(en.pixel(at) == bare.pixel(at));
            else if (y - strip.top() + 1 < line.height())
                QVERIFY(en.pixel(at) == line.pixel(x - strip.left(), y - strip.top() + 1));
        }

    // On the next stops the plate says the language's prefix.
    QCOMPARE(faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("ja2.png")),
                       QStringLiteral("--stop"), QStringLiteral("2")})
                 .code,
             0);
    r = faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("en2.png")),
                  QStringLiteral("--stop"), QStringLiteral("2"), QStringLiteral("--lang"),
                  QStringLiteral("en")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The same method as for the first stop: take the Japanese picture of stop 2 and repaint only
    // its plate, now with "Next" in the font used for English.
    QImage next =
        QImage(dir.filePath(QStringLiteral("ja2.png"))).convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&next);
        PanelArt::paintPrefixPlate(painter, QStringLiteral("Next"),
                                   otherFamily(QStringLiteral("en"), GlyphFace::Gothic));
    }
    // The plate's rectangle may have fractional edges; toAlignedRect() widens it to whole pixels,
    // so the partly covered ones are compared too.
    const QRect plate = PanelArt::prefixPlate().toAlignedRect();
    const QImage en2 =
        QImage(dir.filePath(QStringLiteral("en2.png"))).convertToFormat(QImage::Format_RGB32);
    // Both images were converted to the same format first, because comparing images also takes
    // their format into account.
    QCOMPARE(en2.copy(plate), next.copy(plate));
    // Equality alone would also hold if no prefix were drawn on either side; the plate has to
    // differ from the bare one as well.
    QVERIFY(en2.copy(plate) != bare.copy(plate));

    // The sheet: a line a stop, Japanese then the file's four languages.
    r = faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("sheet.png")),
                  QStringLiteral("--sheet"), QStringLiteral("--lang"), QStringLiteral("all")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Five pictures across, Japanese and four languages, and three stops down: 16 + 5 * 545 = 2741
    // by 16 + 3 * 328 = 1000 pixels.
    QCOMPARE(QImage(dir.filePath(QStringLiteral("sheet.png"))).size(),
             QSize(16 + 5 * (529 + 16), 16 + 3 * (282 + 30 + 16)));

    // A stop without the language, and a fare file without names, say so.
    r = faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("x.png")),
                  QStringLiteral("--stop"), QStringLiteral("3"), QStringLiteral("--lang"),
                  QStringLiteral("ko")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("stop 3 has no name in ko")), qPrintable(r.err));
    // From here on the fare file has no names beside it, which has to be an error and not a sheet
    // in Japanese only.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("1names.csv"))));
    r = faredata({QStringLiteral("render"), hy3, dir.filePath(QStringLiteral("x.png")),
                  QStringLiteral("--sheet"), QStringLiteral("--lang"), QStringLiteral("all")});
    QCOMPARE(r.code, 1);
    // Both refused runs were given this path, so neither of them may have written a picture.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.png"))));
}

// The picture test uses fonts and QPainter, so it needs a GUI application; QTEST_GUILESS_MAIN
// would not provide one.
QTEST_MAIN(TestGtfsNames)
#include "tst_gtfsnames.moc"
