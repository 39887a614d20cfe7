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

Q_DECLARE_METATYPE(PluginInfo)

class TestTicketPlugin : public QObject {
    Q_OBJECT
private slots:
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
};

void TestTicketPlugin::recordBytes() {
    PluginInfo info;
    info.PreviewWidth = 220;
    info.PreviewHeight = 93;
    info.MaxRouteNumber = 999;
    info.CompanySwitch = -2;
    const QByteArray bytes = info.toBytes();
    QCOMPARE(bytes.size(), 56);
    // Worked out by hand: fourteen little-endian 32-bit fields.
    QByteArray expected(56, '\0');
    expected[4] = char(0xDC);
    expected[8] = char(0x5D);
    expected[36] = char(0xE7);
    expected[37] = char(0x03);
    expected.replace(52, 4, QByteArray("\xFE\xFF\xFF\xFF", 4));
    QCOMPARE(bytes, expected);
    PluginInfo back;
    QVERIFY(PluginInfo::fromBytes(bytes, back));
    QCOMPARE(back, info);
    QVERIFY(!PluginInfo::fromBytes(bytes.left(55), back));
}

void TestTicketPlugin::propertyLines_data() {
    QTest::addColumn<PluginInfo>("info");
    QTest::addColumn<QStringList>("lines");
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
    QVERIFY(plugin);
    QCOMPARE(plugin->info.PreviewWidth, 220);
    QCOMPARE(plugin->info.PreviewHeight, 93);
    QCOMPARE(plugin->info.PrintsBarcode, printsBarcode);
    QCOMPARE(plugin->companies.size(), companies);
    QCOMPARE(plugin->info.CompanySwitch, companies);
    QVERIFY(!plugin->remarks.isEmpty());
    QVERIFY(!plugin->elements.empty());
}

void TestTicketPlugin::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = minimal();
    QVERIFY(TicketPluginReader::parse(good, QString()));
    QTest::newRow("windows library") << QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + good;
    QTest::newRow("MZ before json") << "MZ" + good;
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("oversized") << withExtra(R"("remarks": ")" + QByteArray(70000, 'a') + "\"");
    QTest::newRow("unknown version")
        << QByteArray(good).replace("\"version\": 1", "\"version\": 2");
    QTest::newRow("version as text")
        << QByteArray(good).replace("\"version\": 1", "\"version\": \"1\"");
    QTest::newRow("other format") << QByteArray(good).replace("MT-12 ticket", "some ticket");
    QTest::newRow("no size") << minimal(R"("previewWidth": 100)");
    QTest::newRow("too wide") << minimal(R"("previewWidth": 5000, "previewHeight": 40)");
    QTest::newRow("unknown info key")
        << minimal(R"("previewWidth": 100, "previewHeight": 40, "colour": 1)");
    QTest::newRow("fraction") << minimal(R"("previewWidth": 100.5, "previewHeight": 40)");
    QTest::newRow("unknown element")
        << withExtra(R"("elements": [{"type": "script", "code": "x"}])");
    QTest::newRow("unknown placeholder")
        << withExtra(R"("elements": [{"type": "text", "text": "{fare}"}])");
    QTest::newRow("unbalanced brace")
        << withExtra(R"("elements": [{"type": "text", "text": "{stop"}])");
    QTest::newRow("padding on a text")
        << withExtra(R"("elements": [{"type": "text", "text": "{stop:03}"}])");
    QTest::newRow("unknown symbology")
        << withExtra(R"("elements": [{"type": "barcode", "symbology": "EAN", "data": "1"}])");
    QByteArray many = R"("elements": [)";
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
    QVERIFY(logo.save(dir.filePath(QStringLiteral("plugin/images/logo.png"))) ||
            (QDir().mkpath(dir.filePath(QStringLiteral("plugin/images"))) &&
             logo.save(dir.filePath(QStringLiteral("plugin/images/logo.png")))));
    QVERIFY(logo.save(dir.filePath(QStringLiteral("outside.png"))));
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
    QCOMPARE(plugin->elements.front().rect, QRect(0, 0, 8, 8));
    QVERIFY(TicketPluginReader::read(
        write(dir, QStringLiteral("plugin/win.4SP"), withImage("images\\\\logo.png"))));

    for (const QByteArray &bad :
         {QByteArray("../outside.png"), QByteArray("images/../../outside.png"),
          dir.filePath(QStringLiteral("outside.png")).toUtf8(), QByteArray("images/missing.png"),
          QByteArray("huge.png"), QByteArray("C:/images/logo.png")}) {
        const QString path = write(dir, QStringLiteral("plugin/bad.4SP"), withImage(bad));
        QVERIFY2(!TicketPluginReader::read(path), bad.constData());
    }
    // A link that leads out of the folder is outside too.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.png")),
                        dir.filePath(QStringLiteral("plugin/link.png"))));
    QVERIFY(!TicketPluginReader::read(
        write(dir, QStringLiteral("plugin/link.4SP"), withImage("link.png"))));
}

void TestTicketPlugin::regularFilesOnly() {
    QTemporaryDir dir;
    // A FIFO is refused at once, never waited on; so is a folder.
    const QByteArray fifo = dir.filePath(QStringLiteral("pipe.4SP")).toLocal8Bit();
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(!TicketPluginReader::read(QString::fromLocal8Bit(fifo)));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.4SP")));
    QVERIFY(!TicketPluginReader::read(dir.filePath(QStringLiteral("folder.4SP"))));
    QVERIFY(!TicketPluginReader::read(dir.filePath(QStringLiteral("missing.4SP"))));
    // A plug-in just within the cap is read; one byte more is not.
    QByteArray atCap = minimal();
    atCap.insert(atCap.size() - 1, QByteArray(TicketPluginCaps::MaxFileBytes - atCap.size(), ' '));
    QCOMPARE(atCap.size(), TicketPluginCaps::MaxFileBytes);
    QVERIFY(TicketPluginReader::read(write(dir, QStringLiteral("cap.4SP"), atCap)));
    atCap.insert(atCap.size() - 1, ' ');
    QVERIFY(!TicketPluginReader::read(write(dir, QStringLiteral("over.4SP"), atCap)));
}

void TestTicketPlugin::placeholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("all") << "{stop}|{date}|{time}|{route}|{ticket}|{order}|{company}" << 1
                         << "市役所前|03-05-2008|07:08:09|123|45|6|みなと";
    QTest::newRow("padded") << "{route:05}-{ticket:03}-{order:01}" << 0 << "00123-045-6";
    QTest::newRow("braces") << "{{stop}} }}" << 0 << "{stop} }";
    QTest::newRow("no company") << "[{company}] {companyNumber:02}" << -1 << "[] 00";
    QTest::newRow("company out of list") << "[{company}]" << 7 << "[]";
}

void TestTicketPlugin::placeholders() {
    QFETCH(QString, text);
    QFETCH(int, company);
    QFETCH(QString, expanded);
    const auto t = TicketTemplate::parse(text);
    QVERIFY(t);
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
    QTest::newRow("ITF, company 3") << "company.4SP" << 2 << "I2/5:12304503";
}

void TestTicketPlugin::barcodeDecodesBack() {
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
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

QTEST_MAIN(TestTicketPlugin)
#include "tst_ticketplugin.moc"
