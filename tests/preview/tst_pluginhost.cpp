// The plug-in host as its callers use it: the record, the remarks box, the
// company list and the drawing with code page 932 texts; a file that changes
// is read again.
#include "PluginFixture.h"

#include "base/Fonts.h"
#include "preview/TicketPluginHost.h"
#include "preview/TicketRenderer.h"

#include <QPainter>
#include <QTest>
#include <QThread>

using namespace PluginFixture;

// Each test makes its own host and hands it a plug-in's path on every call. A path that holds a
// plug-in gives 1 and a filled record; one that does not gives 0, leaves the caller's record as it
// was, and yields no remarks or companies. Drawing through the host is compared with
// TicketRenderer drawing the plug-in that load() returns. A file rewritten under the same path
// must give its new values through the same host.
class TestPluginHost : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the first test, so the substitutions are in place before
    // any text is drawn.
    void initTestCase() { installFontSubstitutions(); }
    void validPluginGivesItsRecordRemarksAndCompanies();
    void notAPluginChangesNothing_data();
    void notAPluginChangesNothing();
    void drawsTheFieldsItIsGiven();
    void changedFileIsReadAgain();
};

void TestPluginHost::validPluginGivesItsRecordRemarksAndCompanies() {
    TicketPluginHost host;
    const QString path = samplePlugin(QStringLiteral("company.4SP"));
    PluginInfo info;
    QCOMPARE(host.Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 220);
    QCOMPARE(info.CompanySwitch, 3);
    QCOMPARE(info.BarcodeRouteMethod, 1);

    const QString remarks = host.remarks(path);
    QVERIFY(remarks.startsWith(QStringLiteral("三つの事業者で共通に使う整理券です。")));
    QCOMPARE(remarks.count(QLatin1Char('\n')), 2);

    const QStringList companies = host.companies(path);
    QCOMPARE(companies.size(), 3);
    QCOMPARE(companies.at(2), QStringLiteral("山手乗合自動車"));
}

void TestPluginHost::notAPluginChangesNothing_data() {
    // Each row becomes one run of the test of the same name, with a new host and a new folder.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("windows library") << QByteArray("MZ\x90\x00", 4) + QByteArray(200, '\0');
    QTest::newRow("truncated") << minimal().left(30);
    QTest::newRow("empty") << QByteArray();
}

void TestPluginHost::notAPluginChangesNothing() {
    TicketPluginHost host;
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("bad.4SP"), bytes);
    PluginInfo info;
    // A value no plug-in has set: if it is still 7 after the call, the refused file did not touch
    // the record.
    info.PreviewWidth = 7;
    QCOMPARE(host.Zk4_GetPlgInfo(path, info), 0);
    QCOMPARE(info.PreviewWidth, 7);
    QVERIFY(host.remarks(path).isEmpty());
    QVERIFY(host.companies(path).isEmpty());
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Drawing with a refused file must do nothing; the pixel in the middle of the white image is
    // checked once the painter has ended.
    host.Zk4_DrawSeiriken(
        path, p, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1, 2, 3, -1});
    p.end();
    QCOMPARE(image.pixel(25, 10), qRgb(255, 255, 255));
    QCOMPARE(host.Zk4_GetPlgInfo(QString(), info), 0);
    QCOMPARE(host.Zk4_GetPlgInfo(dir.filePath(QStringLiteral("missing.4SP")), info), 0);
    QCOMPARE(host.Zk4_GetPlgInfo(dir.path(), info), 0); // a folder
}

void TestPluginHost::drawsTheFieldsItIsGiven() {
    TicketPluginHost host;
    const QString path = samplePlugin(QStringLiteral("barcode.4SP"));
    const auto plugin = host.load(path);
    QVERIFY(plugin);
    // A stop name with letters code page 932 lacks is drawn as it is.
    const TicketFields fields{QStringLiteral("髙島屋前 zoë 한글"),
                              QStringLiteral("03-05-2008"),
                              QStringLiteral("12:34:56"),
                              12,
                              34,
                              5,
                              -1};
    QImage expected(220, 93, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished with the image before the two
        // pictures are compared.
        QPainter p(&expected);
        TicketRenderer::draw(p, *plugin, fields);
    }
    QImage drawn(220, 93, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        host.Zk4_DrawSeiriken(path, p, fields);
    }
    QCOMPARE(drawn, expected);
    QVERIFY(drawn != QImage(220, 93, QImage::Format_RGB32));
}

void TestPluginHost::changedFileIsReadAgain() {
    TicketPluginHost host;
    QTemporaryDir dir;
    const QString path =
        write(dir, QStringLiteral("p.4SP"), minimal(R"("previewWidth": 100, "previewHeight": 40)"));
    PluginInfo info;
    QCOMPARE(host.Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 100);
    // Both files have the same number of bytes, as only 100 becomes 120, so the size cannot show
    // the change and the modification time has to differ.
    QThread::msleep(20); // a later modification time
    write(dir, QStringLiteral("p.4SP"), minimal(R"("previewWidth": 120, "previewHeight": 40)"));
    QCOMPARE(host.Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 120);
    // The path was good twice before; once its content is no plug-in, the host must give 0 and not
    // the record it read earlier.
    write(dir, QStringLiteral("p.4SP"), "MZ");
    QCOMPARE(host.Zk4_GetPlgInfo(path, info), 0);
}

QTEST_MAIN(TestPluginHost)
#include "tst_pluginhost.moc"
