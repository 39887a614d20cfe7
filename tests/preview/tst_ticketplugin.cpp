// The plug-in file: what is a plug-in and what is not, the record it fills,
// the property list, the placeholders, and the ticket it draws.
#include "PluginFixture.h"

#include "base/Fonts.h"
#include "preview/PluginInfo.h"
#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QPainter>
#include <QTest>
#include <sys/stat.h>

using namespace PluginFixture;

// Tests the reader, the record, the templates and the renderer without the dialog or the host.
// Plug-in texts are put together in memory from the fixture's minimal file and go through parse();
// files on disk go through read(), where pictures, links and file kinds matter. A plug-in that was
// read is combined with TicketFields to expand a text or to draw a ticket, which is compared by
// pixels or decoded as a bar code. The declaration lets PluginInfo be a column of test data.
Q_DECLARE_METATYPE(PluginInfo)

class TestTicketPlugin : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so the measured and compared texts are all drawn with the
    // same font substitutions.
    void initTestCase() { installFontSubstitutions(); }
    void recordBytes();
    void propertyLines_data();
    void propertyLines();
    void samplesAreRead_data();
    void samplesAreRead();
    void refused_data();
    void refused();
    void imagesInsideTheFolderOnly();
    void regularFilesOnly();
    void placeholders_data();
    void placeholders();
    void companyChoosesElements();
    void barcodeDecodesBack_data();
    void barcodeDecodesBack();
    void formatVersions_data();
    void formatVersions();
    void dateAndTimeParts_data();
    void dateAndTimeParts();
    void companyCodes();
    void checkDigitsDecode_data();
    void checkDigitsDecode();
    void fullWidthDigits();
    void verticalText();
    void textsDrawnUpTo256Characters();
    void textsLaidOutOnceATicket_data();
    void textsLaidOutOnceATicket();
    void refusalNamesKeyAndLine_data();
    void refusalNamesKeyAndLine();
};

void TestTicketPlugin::recordBytes() {
    // Fields not set below have to come out as zero bytes, because the expected array starts as
    // all zeros.
    PluginInfo info;
    info.PreviewWidth = 220;
    info.PreviewHeight = 93;
    info.MaxRouteNumber = 999;
    info.CompanySwitch = -2;
    const QByteArray bytes = info.toBytes();
    QCOMPARE(bytes.size(), 56);
    // Worked out by hand: fourteen little-endian 32-bit fields.
    QByteArray expected(56, '\0');
    // 220 is 0xDC and 93 is 0x5D; each fits the lowest byte of its field, and the fields start at
    // offsets 4 and 8.
    expected[4] = char(0xDC);
    expected[8] = char(0x5D);
    // 999 is 3 * 256 + 231, so the field at offset 36 holds 0xE7 first and then 0x03.
    expected[36] = char(0xE7);
    expected[37] = char(0x03);
    // -2 in two's complement is 0xFFFFFFFE, lowest byte first, in the last of the fourteen fields:
    // 13 * 4 = 52.
    expected.replace(52, 4, QByteArray("\xFE\xFF\xFF\xFF", 4));
    QCOMPARE(bytes, expected);
    PluginInfo back;
    // The way back must give an equal record, which also covers the sign of the company field.
    QVERIFY(PluginInfo::fromBytes(bytes, back));
    QCOMPARE(back, info);
    // One byte short of the 56 is refused outright and not filled up with zeros.
    QVERIFY(!PluginInfo::fromBytes(bytes.left(55), back));
}

void TestTicketPlugin::propertyLines_data() {
    QTest::addColumn<PluginInfo>("info");
    QTest::addColumn<QStringList>("lines");
    // A record as it is made: the lines on bar code details are left out altogether when no bar
    // code is printed.
    PluginInfo none;
    QTest::newRow("nothing printed")
        << none << QStringList{QStringLiteral("日付の印字 ---> 不可"),
                               QStringLiteral("時刻の印字 ---> 不可"),
                               QStringLiteral("系統番号の印字 ---> 不可"),
                               QStringLiteral("停名の印字 ---> 不可"),
                               QStringLiteral("バーコード印字 ---> 不可"),
                               QStringLiteral("社名切り替え:---> 不可")};
    PluginInfo bar;
    bar.PrintsDate = 1;
    bar.PrintsTime = 2; // only 1 is 可能
    bar.PrintsStopName = 1;
    bar.PrintsBarcode = 1;
    bar.BarcodeCount = 2;
    // Only the upper end of the route range is in the record; the line always starts at 1. The
    // stop range takes both ends from the record, and 0 is a valid first stop.
    bar.MaxRouteNumber = 999;
    bar.BarcodeRouteMethod = 2;
    bar.StopCodeFirst = 0;
    bar.StopCodeLast = 120;
    bar.CompanySwitch = 3;
    QTest::newRow("bar code, method 2, three companies")
        << bar
        << QStringList{QStringLiteral("日付の印字 ---> 可能"),
                       QStringLiteral("時刻の印字 ---> 不可"),
                       QStringLiteral("系統番号の印字 ---> 不可"),
                       QStringLiteral("停名の印字 ---> 可能"),
                       QStringLiteral("バーコード印字 ---> 可能"),
                       QStringLiteral("バーコード本数 ---> 2"),
                       QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"),
                       QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"),
                       QStringLiteral("停留所認識範囲 ---> 0 ～ 120"),
                       QStringLiteral("社名切り替え:---> 可能")};
    // A copy of the record above with two changes, so only the route method line and the company
    // line may differ.
    PluginInfo serial = bar;
    serial.BarcodeRouteMethod = 1;
    serial.CompanySwitch = 0;
    QTest::newRow("serial method")
        << serial
        << QStringList{QStringLiteral("日付の印字 ---> 可能"),
                       QStringLiteral("時刻の印字 ---> 不可"),
                       QStringLiteral("系統番号の印字 ---> 不可"),
                       QStringLiteral("停名の印字 ---> 可能"),
                       QStringLiteral("バーコード印字 ---> 可能"),
                       QStringLiteral("バーコード本数 ---> 2"),
                       QStringLiteral("バーコード系統方式 ---> 連番式"),
                       QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"),
                       QStringLiteral("停留所認識範囲 ---> 0 ～ 120"),
                       QStringLiteral("社名切り替え:---> 不可")};
}

void TestTicketPlugin::propertyLines() {
    QFETCH(PluginInfo, info);
    QFETCH(QStringList, lines);
    // The whole list is compared, so the order of the lines and their number count as well as the
    // words.
    QCOMPARE(pluginPropertyLines(info), lines);
}

void TestTicketPlugin::samplesAreRead_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("printsBarcode");
    QTest::addColumn<int>("companies");
    QTest::newRow("plain") << "plain.4SP" << 0 << 0;
    QTest::newRow("bar code") << "barcode.4SP" << 1 << 0;
    QTest::newRow("three companies") << "company.4SP" << 1 << 3;
}

void TestTicketPlugin::samplesAreRead() {
    QFETCH(QString, file);
    QFETCH(int, printsBarcode);
    QFETCH(int, companies);
    const auto plugin = TicketPluginReader::read(samplePlugin(file));
    // Leaves the test when the file was refused, so the lines below never look into an absent
    // plug-in.
    QVERIFY(plugin);
    QCOMPARE(plugin->info.PreviewWidth, 220);
    QCOMPARE(plugin->info.PreviewHeight, 93);
    QCOMPARE(plugin->info.PrintsBarcode, printsBarcode);
    QCOMPARE(plugin->companies.size(), companies);
    // The company switch of these samples equals the number of names in the list: 0, 0 and 3.
    QCOMPARE(plugin->info.CompanySwitch, companies);
    QVERIFY(!plugin->remarks.isEmpty());
    QVERIFY(!plugin->elements.empty());
}

void TestTicketPlugin::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = minimal();
    // The base text must be a plug-in itself. Otherwise the rows built from it could be refused
    // for a fault in the base, and the test would prove nothing.
    QVERIFY(TicketPluginReader::parse(good, QString()));
    // The good text follows the header, so a reader that searched for the start of the JSON would
    // wrongly accept the file.
    QTest::newRow("windows library") << QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + good;
    QTest::newRow("MZ before json") << "MZ" + good;
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("oversized") << withExtra(R"("remarks": ")" + QByteArray(70000, 'a') + "\"");
    QTest::newRow("unknown version")
        << QByteArray(good).replace("\"version\": 1", "\"version\": 3");
    // A number in quotes is not taken as a number; the same value without quotes is what the good
    // text has.
    QTest::newRow("version as text")
        << QByteArray(good).replace("\"version\": 1", "\"version\": \"1\"");
    QTest::newRow("other format") << QByteArray(good).replace("MT-12 ticket", "some ticket");
    // Width without height: both sizes are required.
    QTest::newRow("no size") << minimal(R"("previewWidth": 100)");
    QTest::newRow("too wide") << minimal(R"("previewWidth": 5000, "previewHeight": 40)");
    QTest::newRow("unknown info key")
        << minimal(R"("previewWidth": 100, "previewHeight": 40, "colour": 1)");
    // A fraction is refused and not rounded to 100 or 101.
    QTest::newRow("fraction") << minimal(R"("previewWidth": 100.5, "previewHeight": 40)");
    QTest::newRow("unknown element")
        << withExtra(R"("elements": [{"type": "script", "code": "x"}])");
    QTest::newRow("unknown placeholder")
        << withExtra(R"("elements": [{"type": "text", "text": "{fare}"}])");
    QTest::newRow("unbalanced brace")
        << withExtra(R"("elements": [{"type": "text", "text": "{stop"}])");
    // A width pads a number with zeros, so it has no meaning for a stop name and is refused there.
    QTest::newRow("padding on a text")
        << withExtra(R"("elements": [{"type": "text", "text": "{stop:03}"}])");
    QTest::newRow("unknown symbology")
        << withExtra(R"("elements": [{"type": "barcode", "symbology": "EAN", "data": "1"}])");
    QByteArray many = R"("elements": [)";
    // The loop runs up to and including the cap, which makes one element more than allowed. The
    // comma goes before each element but the first, so the JSON itself stays valid.
    for (int i = 0; i <= TicketPluginCaps::MaxElements; ++i)
        many += QByteArray(i ? "," : "") + R"({"type": "line", "x2": 5})";
    QTest::newRow("too many elements") << withExtra(many + "]");
}

void TestTicketPlugin::refused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!TicketPluginReader::parse(bytes, QString()));
}

void TestTicketPlugin::imagesInsideTheFolderOnly() {
    QTemporaryDir dir;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // In the new temporary folder the first save fails, as the folders for the picture are not
    // there; they are then made and the save is tried again.
    QVERIFY(logo.save(dir.filePath(QStringLiteral("plugin/images/logo.png"))) ||
            (QDir().mkpath(dir.filePath(QStringLiteral("plugin/images"))) &&
             logo.save(dir.filePath(QStringLiteral("plugin/images/logo.png")))));
    QVERIFY(logo.save(dir.filePath(QStringLiteral("outside.png"))));
    // Only one side is past its cap, by a single pixel; the height of 2 keeps the picture small in
    // every other way.
    QImage huge(TicketPluginCaps::MaxImageSide + 1, 2, QImage::Format_RGB32);
    huge.fill(Qt::white);
    QVERIFY(huge.save(dir.filePath(QStringLiteral("plugin/huge.png"))));

    auto withImage = [](const QByteArray &file) {
        return withExtra(R"("elements": [{"type": "image", "file": ")" + file + "\"}]");
    };
    const QString inside =
        write(dir, QStringLiteral("plugin/ok.4SP"), withImage("images/logo.png"));
    const auto plugin = TicketPluginReader::read(inside);
    QVERIFY(plugin);
    // The element gives no place or size, so it stands at 0, 0 and takes the picture's own 8 x 8
    // pixels.
    QCOMPARE(plugin->elements.front().rect, QRect(0, 0, 8, 8));
    // The four backslashes are two in the JSON and one in the value, so a path with a Windows
    // separator finds the same picture.
    QVERIFY(TicketPluginReader::read(
        write(dir, QStringLiteral("plugin/win.4SP"), withImage("images\\\\logo.png"))));

    // Two paths climb out of the folder, one directly and one by way of a subfolder that exists;
    // the others are an absolute path, a missing file, a picture past the cap and a path with a
    // drive letter.
    for (const QByteArray &bad :
         {QByteArray("../outside.png"), QByteArray("images/../../outside.png"),
          dir.filePath(QStringLiteral("outside.png")).toUtf8(), QByteArray("images/missing.png"),
          QByteArray("huge.png"), QByteArray("C:/images/logo.png")}) {
        // The same plug-in file is written anew for each path, inside the folder where the good
        // picture was accepted.
        const QString path = write(dir, QStringLiteral("plugin/bad.4SP"), withImage(bad));
        QVERIFY2(!TicketPluginReader::read(path), bad.constData());
    }
    // A link that leads out of the folder is outside too.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.png")),
                        dir.filePath(QStringLiteral("plugin/link.png"))));
    // The name has no dots or slashes and the target is a sound picture, so only following the
    // link shows that it lies outside.
    QVERIFY(!TicketPluginReader::read(
        write(dir, QStringLiteral("plugin/link.4SP"), withImage("link.png"))));
}

void TestTicketPlugin::regularFilesOnly() {
    QTemporaryDir dir;
    // A FIFO is refused at once, never waited on; so is a folder.
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe.4SP")).toLocal8Bit();
    // No one ever writes to this pipe. Opening it for reading in the ordinary way would wait for a
    // writer and hang the test.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(!TicketPluginReader::read(QString::fromLocal8Bit(fifo)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.4SP")));
    QVERIFY(!TicketPluginReader::read(dir.filePath(QStringLiteral("folder.4SP"))));
    QVERIFY(!TicketPluginReader::read(dir.filePath(QStringLiteral("missing.4SP"))));
    // A plug-in just within the cap is read; one byte more is not.
    QByteArray atCap = minimal();
    // Spaces between JSON tokens change nothing in the meaning, so the text can be padded to the
    // exact cap and stay a valid plug-in. They go in before the last byte, and their number is the
    // cap less the size so far.
    atCap.insert(atCap.size() - 1, QByteArray(TicketPluginCaps::MaxFileBytes - atCap.size(), ' '));
    QCOMPARE(atCap.size(), TicketPluginCaps::MaxFileBytes);
    QVERIFY(TicketPluginReader::read(write(dir, QStringLiteral("cap.4SP"), atCap)));
    // One more space makes the file too large while the JSON is still valid, so only the size can
    // be the reason.
    atCap.insert(atCap.size() - 1, ' ');
    QVERIFY(!TicketPluginReader::read(write(dir, QStringLiteral("over.4SP"), atCap)));
}

void TestTicketPlugin::placeholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("expanded");
    // Companies count from 0, so 1 is the second name in the list the test passes.
    QTest::newRow("all") << "{stop}|{date}|{time}|{route}|{ticket}|{order}|{company}" << 1
                         << "市役所前|03-05-2008|07:08:09|123|45|6|みなと";
    // 123 is padded to 00123 and 45 to 045; a width of 1 leaves 6 as it is.
    QTest::newRow("padded") << "{route:05}-{ticket:03}-{order:01}" << 0 << "00123-045-6";
    // A doubled brace stands for one brace, so the word between the pairs is plain text and not a
    // placeholder.
    QTest::newRow("braces") << "{{stop}} }}" << 0 << "{stop} }";
    // With no company the name is empty and the number is 0, padded to 00.
    QTest::newRow("no company") << "[{company}] {companyNumber:02}" << -1 << "[] 00";
    // An index past the two names is treated like no company and does not fail.
    QTest::newRow("company out of list") << "[{company}]" << 7 << "[]";
}

void TestTicketPlugin::placeholders() {
    QFETCH(QString, text);
    QFETCH(int, company);
    QFETCH(QString, expanded);
    const auto t = TicketTemplate::parse(text);
    QVERIFY(t);
    // The row holds an int, and braces do not allow a silent narrowing to the 16-bit field, hence
    // the cast.
    TicketFields f{QStringLiteral("市役所前"),
                   QStringLiteral("03-05-2008"),
                   QStringLiteral("07:08:09"),
                   123,
                   45,
                   6,
                   static_cast<qint16>(company)};
    QCOMPARE(t->expand(f, {QStringLiteral("ミルトア"), QStringLiteral("みなと")}), expanded);
}

namespace {
QImage drawTicket(const TicketPlugin &plugin, const TicketFields &fields) {
    QImage image(plugin.info.PreviewWidth, plugin.info.PreviewHeight, QImage::Format_RGB32);
    // A new QImage has undefined content, so without the fill two drawings of one ticket could
    // differ where nothing is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    TicketRenderer::draw(p, plugin, fields);
    return image;
}
} // namespace

void TestTicketPlugin::companyChoosesElements() {
    const auto plugin = TicketPluginReader::read(samplePlugin(QStringLiteral("company.4SP")));
    QVERIFY(plugin);
    TicketFields f{QStringLiteral("駅前"), QStringLiteral("03-05-2008"), {}, 5, 3, 2, -1};
    // The head band takes the company's colour; without a company it stays white.
    QCOMPARE(drawTicket(*plugin, f).pixelColor(200, 16), QColor(Qt::white));
    // The same plug-in and fields are drawn again with only the company changed, so a new colour
    // at that pixel comes from the choice of elements.
    f.company = 1;
    QCOMPARE(drawTicket(*plugin, f).pixelColor(200, 16), QColor(0x0f, 0x7a, 0x3a));
    f.company = 2;
    QCOMPARE(drawTicket(*plugin, f).pixelColor(200, 16), QColor(0xb8, 0x32, 0x1e));
}

void TestTicketPlugin::barcodeDecodesBack_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("NW-7") << "barcode.4SP" << -1 << "Codabar:A1230045A";
    // Index 2 is the third company. The digits read back as route 123, ticket 045 and 03, eight in
    // all, so the ITF pairs come out even without a leading 0.
    QTest::newRow("ITF, company 3") << "company.4SP" << 2 << "I2/5:12304503";
}

void TestTicketPlugin::barcodeDecodesBack() {
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
    // The skip comes first, so without the decoder no sample is read or drawn at all.
    QFETCH(QString, file);
    QFETCH(int, company);
    QFETCH(QString, symbol);
    const auto plugin = TicketPluginReader::read(samplePlugin(file));
    QVERIFY(plugin);
    const TicketFields f{QStringLiteral("市民病院"),
                         QStringLiteral("03-05-2008"),
                         QStringLiteral("12:34:56"),
                         123,
                         45,
                         7,
                         static_cast<qint16>(company)};
    // The ticket as the console shows it, pixel for pixel.
    QCOMPARE(decode(drawTicket(*plugin, f)), QStringList{symbol});
}

namespace {
// Works by replacing text, so it relies on the fixture writing the version key in exactly this
// form. With another spacing nothing would be replaced and the text would stay format 1.
QByteArray version2(const QByteArray &extra) {
    return QByteArray(withExtra(extra)).replace("\"version\": 1", "\"version\": 2");
}
// Makes the elements key with a single text element; the caller gives its keys, and version2() or
// withExtra() puts it into a plug-in.
QByteArray textElement(const QByteArray &keys) {
    return R"("elements": [{"type": "text", )" + keys + "}]";
}
} // namespace

// Format 1 reads as it always did, new keys and placeholders refused in it;
// format 2 takes them within their caps; what neither knows stays refused.
void TestTicketPlugin::formatVersions_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<bool>("inVersion1");
    QTest::addColumn<bool>("inVersion2");
    // The colon with no width after it is the reason for the refusal, in both formats.
    QTest::newRow("old text") << textElement(R"("text": "{stop} {date:}")") << false << false;
    QTest::newRow("old keys") << textElement(R"("text": "{route:03}", "fit": true)") << true
                              << true;
    QTest::newRow("fullWidth") << textElement(R"("text": "{ticket}", "fullWidth": true)") << false
                               << true;
    QTest::newRow("vertical") << textElement(R"("text": "{stop}", "vertical": true)") << false
                              << true;
    // The flag must be a JSON true or false; 1 is not taken as true.
    QTest::newRow("vertical not a flag")
        << textElement(R"("text": "{stop}", "vertical": 1)") << false << false;
    QTest::newRow("date parts") << textElement(
                                       R"("text": "{era}{m:02}月{d}日 {yyyy}/{mm}/{dd} {HH}:{MM}")")
                                << false << true;
    // {mm} is already two digits wide by its name, so a width of its own is refused.
    QTest::newRow("width on a fixed part") << textElement(R"("text": "{mm:03}")") << false << false;
    QTest::newRow("company code") << textElement(R"("text": "{companyCode:04}")") << false << true;
    QTest::newRow("unknown key still")
        << textElement(R"("text": "x", "rotate": 90)") << false << false;
    // Plain names and objects may stand in one list. The code has nine digits here, the highest
    // accepted; the next row is one more and is refused.
    QTest::newRow("companies with codes")
        << QByteArray(R"("companies": ["A", {"name": "B", "code": 999999999}])") << false << true;
    QTest::newRow("code past its cap")
        << QByteArray(R"("companies": [{"name": "B", "code": 1000000000}])") << false << false;
    QTest::newRow("company without a name")
        << QByteArray(R"("companies": [{"code": 12}])") << false << false;
    QTest::newRow("company, unknown key")
        << QByteArray(R"("companies": [{"name": "B", "kana": "ビー"}])") << false << false;
    QTest::newRow("NW-7 check")
        << QByteArray(R"("elements": [{"type": "barcode", "symbology": "NW-7", "data": "A1A", )"
                      R"("check": true}])")
        << false << true;
    // NW-7 takes a check digit as an added character of the data; asking for one on a QR code is
    // refused, even in format 2.
    QTest::newRow("check on QR")
        << QByteArray(R"("elements": [{"type": "barcode", "symbology": "QR", "data": "1", )"
                      R"("check": true}])")
        << false << false;
}

void TestTicketPlugin::formatVersions() {
    QFETCH(QByteArray, extra);
    QFETCH(bool, inVersion1);
    QFETCH(bool, inVersion2);
    // The same extra text goes through both formats, so a difference can only come from the
    // version number.
    QCOMPARE(TicketPluginReader::parse(withExtra(extra), QString()).has_value(), inVersion1);
    const auto two = TicketPluginReader::parse(version2(extra), QString());
    QCOMPARE(two.has_value(), inVersion2);
    if (two)
        QCOMPARE(two->version, 2);
    // Whatever the row holds, version 3 is refused, so the new keys cannot carry a file of an
    // unknown format through.
    QVERIFY(!TicketPluginReader::parse(
        QByteArray(version2(extra)).replace("\"version\": 2", "\"version\": 3"), QString()));
}

// The parts come from the date text in either of its forms, whatever the
// date option chose.
void TestTicketPlugin::dateAndTimeParts_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expanded");
    // Month, day and year with hyphens; the template wants them in another order. Reiwa year 8 is
    // 2026 less 2018.
    QTest::newRow("print date") << "12-20-2026"
                                << "07:08:09"
                                << "2026/12/20 12月20日 令和8年 07:08";
    QTest::newRow("fixed date") << "2008/03/05"
                                << "23:59:00"
                                << "2008/03/05 3月5日 平成20年 23:59";
    // The era changes on this day, and its first year is written 元 and not 1; the day before, in
    // the next row, is still Heisei 31, which is 2019 less 1988.
    QTest::newRow("first day of Reiwa") << "05-01-2019"
                                        << "00:00:00"
                                        << "2019/05/01 5月1日 令和元年 00:00";
    QTest::newRow("last day of Heisei") << "2019/04/30"
                                        << "12:00:00"
                                        << "2019/04/30 4月30日 平成31年 12:00";
    // This time has no seconds and is accepted all the same. Showa 64 is 1989 less 1925, on the
    // last day of that era.
    QTest::newRow("Showa") << "1989/01/07"
                           << "12:00"
                           << "1989/01/07 1月7日 昭和64年 12:00";
    // 30 February and hour 25 do not exist. Every part comes out empty and only the template's own
    // characters remain, with two spaces where the era would stand.
    QTest::newRow("not a date") << "2008/02/30"
                                << "25:00:00"
                                << "// 月日  :";
    QTest::newRow("empty") << ""
                           << ""
                           << "// 月日  :";
}

void TestTicketPlugin::dateAndTimeParts() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, expanded);
    const auto t =
        TicketTemplate::parse(QStringLiteral("{yyyy}/{mm}/{dd} {m}月{d}日 {era} {HH}:{MM}"), 2);
    QVERIFY(t);
    TicketFields f;
    f.date = date;
    f.time = time;
    QCOMPARE(t->expand(f, QStringList()), expanded);
}

void TestTicketPlugin::companyCodes() {
    const auto plugin = TicketPluginReader::parse(
        version2(R"("companies": ["ミルトア交通", {"name": "みなと", "code": 3407}],)"
                 R"("elements": [{"type": "text", "text": "{company}:{companyCode:04}"}])"),
        QString());
    QVERIFY(plugin);
    // The list keeps names only, whether an entry was written as a plain text or as an object with
    // a code.
    QCOMPARE(plugin->companies,
             QStringList({QStringLiteral("ミルトア交通"), QStringLiteral("みなと")}));
    TicketFields f;
    const TicketTemplate &t = plugin->elements.front().text;
    QStringList texts;
    // In turn: no company, one without a code, one with a code, and an index just past the list.
    for (const int company : {-1, 0, 1, 2}) {
        f.company = static_cast<qint16>(company);
        // This form of expand() takes the plug-in itself, since a list of names would not hold the
        // codes.
        texts << t.expand(f, *plugin);
    }
    // The code is the company's own, not its place; none chosen or none given is 0.
    QCOMPARE(texts, QStringList({QStringLiteral(":0000"), QStringLiteral("ミルトア交通:0000"),
                                 QStringLiteral("みなと:3407"), QStringLiteral(":0000")}));
}

void TestTicketPlugin::checkDigitsDecode_data() {
    QTest::addColumn<QByteArray>("symbology");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("symbol");
    // Worked out by hand. NW-7: A(16)+1+2+3+0+0+4+5+A(16) = 47, 47 mod 16 = 15,
    // check 16 - 15 = 1, before the stop character.
    QTest::newRow("NW-7") << QByteArray("NW-7") << QByteArray("A{route:03}0{ticket:03}A")
                          << "Codabar:A12300451A";
    // ITF 1234567: 7*3+6+5*3+4+3*3+2+1*3 = 60, check 0; eight digits, no lead.
    QTest::newRow("ITF, even") << QByteArray("ITF") << QByteArray("1234567") << "I2/5:12345670";
    // ITF 123045: 5*3+4+0+3+2*3+1 = 29, check 1; seven digits get a leading 0.
    QTest::newRow("ITF, odd") << QByteArray("ITF") << QByteArray("{route:03}0{ticket:02}")
                              << "I2/5:01230451";
}

void TestTicketPlugin::checkDigitsDecode() {
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
    QFETCH(QByteArray, symbology);
    QFETCH(QByteArray, data);
    QFETCH(QString, symbol);
    // The empty space around the symbol matters: a decoder needs white before the first bar and
    // after the last one. The version is changed as text, since the check key belongs to format 2.
    const auto plugin = TicketPluginReader::parse(
        minimal(R"("previewWidth": 300, "previewHeight": 60)",
                R"("elements": [{"type": "barcode", "symbology": ")" + symbology +
                    R"(", "x": 30, "y": 10, "check": true, "data": ")" + data + R"("}])")
            .replace("\"version\": 1", "\"version\": 2"),
        QString());
    QVERIFY(plugin);
    TicketFields f;
    // With these values the NW-7 data expands to A1230045A and the padded ITF data to 123045, the
    // numbers the worked sums start from. The row with fixed digits does not use them.
    f.route = 123;
    f.ticket = 45;
    QCOMPARE(decode(drawTicket(*plugin, f)), QStringList{symbol});
}

void TestTicketPlugin::fullWidthDigits() {
    // A number drawn full-width looks as the same number written in
    // full-width digits; other characters are left as they are.
    auto ticket = [](const QByteArray &keys) {
        const auto plugin = TicketPluginReader::parse(
            version2(R"("elements": [{"type": "text", "x": 2, "y": 2, "w": 96, "h": 36, )"
                     R"("size": 20, )" +
                     keys + "}]"),
            QString());
        TicketFields f;
        f.ticket = 12;
        f.route = 7;
        // A refused plug-in gives a null image, which the check below has to catch: two null
        // images would count as equal.
        return plugin ? drawTicket(*plugin, f) : QImage();
    };
    const QImage asked = ticket(R"("text": "{ticket}-{route}a", "fullWidth": true)");
    QVERIFY(!asked.isNull());
    QCOMPARE(asked, ticket(R"("text": "１２-７a")"));
    // Without the flag the picture must differ; otherwise the comparison above would pass even if
    // the flag did nothing.
    QVERIFY(asked != ticket(R"("text": "{ticket}-{route}a")"));
}

namespace {
// The bounding box of what is not white.
QRect ink(const QImage &image) {
    // Starts empty, and uniting an empty rectangle with a pixel gives that pixel. A picture with
    // nothing drawn thus returns an invalid rectangle, which callers can test for.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

void TestTicketPlugin::verticalText() {
    auto ticket = [](const QByteArray &keys) {
        const auto plugin = TicketPluginReader::parse(
            minimal(R"("previewWidth": 200, "previewHeight": 200)",
                    R"("elements": [{"type": "text", "x": 10, "y": 10, "w": 40, "h": 100, )"
                    R"("size": 16, "text": "{stop}", "vertical": true, )" +
                        keys + "}]")
                .replace("\"version\": 1", "\"version\": 2"),
            QString());
        TicketFields f;
        f.stopName = QStringLiteral("市民病院前");
        // A refusal returns an empty rectangle, so it fails the validity check just as a blank
        // ticket does.
        return plugin ? ink(drawTicket(*plugin, f)) : QRect();
    };
    // Five characters one under the other: a tall narrow column in the box.
    const QRect top = ticket(R"("valign": "top")");
    QVERIFY(top.isValid());
    // Five characters side by side would be wider than high, so this ratio holds only for a
    // column. The message gives the measured size if it fails.
    QVERIFY2(top.height() > 3 * top.width(),
             qPrintable(QStringLiteral("%1 x %2").arg(top.width()).arg(top.height())));
    QVERIFY(top.width() <= 20);
    // The box covers columns 10 to 49 and rows 10 to 109, and no ink may lie outside it.
    QVERIFY(QRect(10, 10, 40, 100).contains(top));
    // Longer than the box, fit squeezes the column to the box's height.
    const auto longName = TicketPluginReader::parse(
        minimal(R"("previewWidth": 200, "previewHeight": 200)",
                R"("elements": [{"type": "text", "x": 10, "y": 10, "w": 40, "h": 100, )"
                R"("size": 16, "text": "{stop}{stop}{stop}", "vertical": true, "fit": true, )"
                R"("valign": "top"}])")
            .replace("\"version\": 1", "\"version\": 2"),
        QString());
    QVERIFY(longName);
    TicketFields f;
    f.stopName = QStringLiteral("市民病院前");
    const QRect squeezed = ink(drawTicket(*longName, f));
    // Row 109 is the last one of the box, as it starts at 10 and is 100 high.
    QVERIFY2(squeezed.top() >= 10 && squeezed.bottom() < 110,
             qPrintable(QStringLiteral("%1..%2").arg(squeezed.top()).arg(squeezed.bottom())));
    // The column must still fill most of the box. A text cut to a few characters would also stay
    // inside, but would be shorter than this.
    QVERIFY(squeezed.height() > 80);
}

// A text is drawn up to its 256th character however long the stop name is:
// a text aligned right shows its end, which is the 256th character.
void TestTicketPlugin::textsDrawnUpTo256Characters() {
    const auto plugin = TicketPluginReader::parse(
        withExtra(R"("elements": [{"type": "text", "x": 0, "y": 0, "w": 100, "h": 40, )"
                  R"("size": 12, "text": "[{stop}", "align": "right"}])"),
        QString());
    QVERIFY(plugin);
    QString name;
    // Runs through 80 kana in turn, so neighbouring characters differ and a text cut one character
    // early or late ends differently.
    for (int i = 0; i < 32766; ++i)
        name += QChar(u'あ' + i % 80);
    TicketFields f;
    f.stopName = name;
    const TicketTemplate &t = plugin->elements.front().text;
    // The bracket is the first of the 256 characters, which leaves room for 255 from the stop
    // name.
    QCOMPARE(t.expand(f, *plugin), QLatin1Char('[') + name.left(255));
    const QImage drawn = drawTicket(*plugin, f);
    f.stopName = name.left(255);
    QCOMPARE(drawTicket(*plugin, f), drawn);
    // One character fewer puts another character at the right edge, which proves that the 255th of
    // the name was really drawn above.
    f.stopName = name.left(254);
    QVERIFY(drawTicket(*plugin, f) != drawn);
    // Counted in characters: one outside the basic plane is one, never cut in two.
    const QString wide = QString::fromUcs4(U"𠮷").repeated(300);
    f.stopName = wide;
    QCOMPARE(t.expand(f, *plugin), QLatin1Char('[') + wide.left(2 * 255));
}

// A text repeated by many elements is laid out once a ticket, and drawn pixel
// for pixel as QPainter::drawText draws each element anew: aligned every way,
// squeezed, clipped by its box, with spaces, tabs and line feeds, along the box.
void TestTicketPlugin::textsLaidOutOnceATicket_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("stop");
    const QString name = QStringLiteral("市民病院前 (北口)");
    QTest::newRow("left top") << QByteArray(R"("valign": "top")") << name;
    QTest::newRow("centre") << QByteArray(R"("align": "center", "valign": "center")") << name;
    QTest::newRow("right bottom") << QByteArray(R"("align": "right", "valign": "bottom")") << name;
    // Fifty characters with fit are squeezed into the width; the next row has no fit, so its text
    // runs past the box and is clipped.
    QTest::newRow("squeezed right")
        << QByteArray(R"("align": "right", "fit": true)") << name.repeated(5);
    QTest::newRow("clipped centre")
        << QByteArray(R"("align": "center", "size": 30)") << name.repeated(3);
    // Trailing spaces can shift a right-aligned text, so the reused layout must treat them exactly
    // as direct drawing does.
    QTest::newRow("trailing spaces right")
        << QByteArray(R"("align": "right")") << QStringLiteral("駅前  ");
    // The backslashes reach the test as written characters; it turns them into a real tab, line
    // feed and carriage return.
    QTest::newRow("tab and line feed")
        << QByteArray(R"("align": "center", "bold": true)") << QStringLiteral("駅\\t前\\n北口\\r");
    // The long vowel mark, the brackets and the wave dash are turned in a vertical line, while the
    // characters between them stand upright.
    QTest::newRow("vertical, turned marks")
        << QByteArray(R"("w": 24, "h": 90, "vertical": true, "align": "center")")
        << QStringLiteral("ー（北）〜駅");
    QTest::newRow("vertical squeezed")
        << QByteArray(R"("w": 24, "h": 90, "vertical": true, "fit": true, "valign": "bottom")")
        << name.repeated(4);
}

void TestTicketPlugin::textsLaidOutOnceATicket() {
    QFETCH(QByteArray, element);
    QFETCH(QString, stop);
    QByteArray one = R"({"type": "text", "x": 6, "y": 5, )";
    // Rows for vertical text bring their own narrow box; the others get 120 x 24 here, so no
    // element has the size keys twice.
    if (!element.contains("\"w\""))
        one += R"("w": 120, "h": 24, )";
    one += element + (element.isEmpty() ? "" : ", ");
    QByteArray elements;
    // Three copies in black, then one in red a pixel down, twice.
    for (int i = 0; i < 3; ++i)
        elements += one + R"("text": "{stop}"},)";
    // Colour and position differ from the black copies but the text, font and box size are the
    // same, so this tests whether a layout can be used again elsewhere and in another colour.
    elements += QByteArray(one).replace("\"y\": 5", "\"y\": 6") +
                R"("text": "{stop}", "color": "#c00000"},)";
    elements += QByteArray(one).replace("\"y\": 5", "\"y\": 6") +
                R"("text": "{stop}", "color": "#c00000"})";
    const auto plugin = TicketPluginReader::parse(
        minimal(R"("previewWidth": 140, "previewHeight": 100)", "\"elements\": [" + elements + "]")
            .replace("\"version\": 1", "\"version\": 2"),
        QString());
    QVERIFY(plugin);
    TicketFields f;
    f.stopName = QString(stop)
                     .replace(QLatin1String("\\t"), QLatin1String("\t"))
                     .replace(QLatin1String("\\n"), QLatin1String("\n"))
                     .replace(QLatin1String("\\r"), QLatin1String("\r"));
    // Draws the same ticket on a fresh white image, with layouts kept for the ticket when once is
    // true and each text drawn directly when it is false.
    auto drawn = [&](bool once, TicketRenderer::DrawCounts *counts) {
        QImage image(140, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TicketRenderer::draw(p, *plugin, f, counts, once);
        return image;
    };
    TicketRenderer::DrawCounts anew;
    const QImage reference = drawn(false, &anew);
    // The reference must show something, or two blank pictures would pass as equal.
    QVERIFY(ink(reference).isValid());
    TicketRenderer::DrawCounts counts;
    QCOMPARE(drawn(true, &counts), reference);
    // No text may fall back to direct drawing, and each one drawn directly in the reference must
    // now be either laid out or reused.
    QCOMPARE(counts.drawnDirectly, 0);
    QCOMPARE(counts.laidOut + counts.reused, anew.drawnDirectly);
    // Two boxes: each text (each character, along the box) laid out twice at most.
    QVERIFY2(counts.laidOut <= 2 * (anew.drawnDirectly / 5),
             qPrintable(QStringLiteral("%1 laid out").arg(counts.laidOut)));
    QVERIFY(counts.reused >= 3 * (anew.drawnDirectly / 5));
}

// What the tool tells a writer of plug-ins; the program's one message stays.
void TestTicketPlugin::refusalNamesKeyAndLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reason");
    const QByteArray head = "{\n\"format\": \"MT-12 ticket plug-in\",\n\"version\": 1,\n"
                            "\"info\": {\"previewWidth\": 100, \"previewHeight\": 40},\n";
    QTest::newRow("size") << head + "\"elements\": [\n{\"type\": \"line\"},\n"
                                    "{\"type\": \"text\",\n \"text\": \"x\",\n \"size\": 300}\n]}"
                          << 9 << "elements[1].size"
                          << "must be a whole number from 4 to 200";
    QTest::newRow("unknown key") << head + "\"elements\": [{\"type\": \"box\",\n \"radius\": 3}]}"
                                 << 6 << "elements[0].radius"
                                 << "unknown key";
    // The head says version 1. The key is known to the reader, so the reason names the format it
    // needs and does not call it unknown.
    QTest::newRow("key of format 2")
        << head + "\"elements\": [{\"type\": \"text\", \"text\": \"x\",\n\"vertical\": true}]}" << 6
        << "elements[0].vertical"
        << "a key of format 2: needs \"version\": 2";
    QTest::newRow("placeholder")
        << head + "\"elements\": [\n{\"type\": \"text\", \"text\": \"{fare}\"}]}" << 6
        << "elements[0].text"
        << "unknown placeholder {fare}";
    QTest::newRow("placeholder of format 2")
        << head + "\"elements\": [\n{\"type\": \"text\", \"text\": \"{yyyy}\"}]}" << 6
        << "elements[0].text"
        << "the placeholder {yyyy} needs \"version\": 2";
    QTest::newRow("picture") << head +
                                    "\"elements\": [\n{\"type\": \"image\", \"file\": \"a.png\"}]}"
                             << 6 << "elements[0].file"
                             << "the picture must be a file inside the plug-in's folder, of at "
                                "most 1024 KiB and 1024 x 1024 pixels, that decodes";
    // A key that is missing has no line of its own, so the line of the info object that lacks it
    // is given.
    QTest::newRow("info") << QByteArray(head).replace("\"previewWidth\": 100, ", "") +
                                 "\"remarks\": \"\"}"
                          << 4 << "info.previewWidth"
                          << "is required, a whole number from 1 to 1024";
    QTest::newRow("version") << QByteArray(head).replace("\"version\": 1", "\"version\": 7") +
                                    "\"remarks\": \"\"}"
                             << 3 << "version"
                             << "must be a whole number from 1 to 2";
    QTest::newRow("cut off") << head.left(head.size() - 2) << 4 << ""
                             << "not JSON: unterminated object";
    // The fault lies in the file as a whole, so the line is 0 and the key is empty.
    QTest::newRow("program") << "MZ" + head << 0 << ""
                             << "the file is a Windows program or library, not a plug-in";
}

void TestTicketPlugin::refusalNamesKeyAndLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, key);
    QFETCH(QString, reason);
    TicketPluginReader::Refusal refusal;
    // The refusal is filled only through the last argument, and it is compared field by field with
    // the row.
    QVERIFY(!TicketPluginReader::parse(bytes, QString(), &refusal));
    QCOMPARE(refusal.reason, reason);
    QCOMPARE(refusal.key, key);
    QCOMPARE(refusal.line, line);
    // The argument may be left out, and the same text must then be refused just the same.
    QVERIFY(!TicketPluginReader::parse(bytes, QString()));
}

// Makes the main function that runs the slots. The moc file included after it belongs to the test
// class, which is declared in a .cpp file and not in a header, so it has to come after the class.
QTEST_MAIN(TestTicketPlugin)
#include "tst_ticketplugin.moc"
