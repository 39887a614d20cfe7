// The plug-in host as its callers use it: the record, the remarks box, the
// company list and the drawing with code page 932 texts; a file that changes
// is read again.
#include "PluginFixture.h"

#include "base/ByteString.h"
#include "base/Fonts.h"
#include "preview/TicketRenderer.h"
#include "reslib/PluginHost.h"

#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

using namespace PluginFixture;

class TestPluginHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }
    void validPluginFillsTheControls();
    void notAPluginChangesNothing_data();
    void notAPluginChangesNothing();
    void drawsWithCodePage932Texts();
    void changedFileIsReadAgain();
};

void TestPluginHost::validPluginFillsTheControls() {
    const QString path = samplePlugin("company.4SP");
    PluginInfo info;
    QCOMPARE(Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 220);
    QCOMPARE(info.CompanySwitch, 3);
    QCOMPARE(info.BarcodeRouteMethod, 1);

    QPlainTextEdit remarks;
    remarks.setPlainText(QStringLiteral("old"));
    Zk4_SetPlgComment(path, &remarks);
    QVERIFY(
        remarks.toPlainText().startsWith(QStringLiteral("三つの事業者で共通に使う整理券です。")));
    QCOMPARE(remarks.toPlainText().count('\n'), 2);

    QComboBox companies;
    Zk4_SetCorpAddList(path, &companies);
    QCOMPARE(companies.count(), 3);
    QCOMPARE(companies.itemText(2), QStringLiteral("山手乗合自動車"));
    QCOMPARE(companies.currentIndex(), -1); // nothing chosen yet
}

void TestPluginHost::notAPluginChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("windows library") << QByteArray("MZ\x90\x00", 4) + QByteArray(200, '\0');
    QTest::newRow("truncated") << minimal().left(30);
    QTest::newRow("empty") << QByteArray();
}

void TestPluginHost::notAPluginChangesNothing() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = write(dir, "bad.4SP", bytes);
    PluginInfo info;
    info.PreviewWidth = 7;
    QCOMPARE(Zk4_GetPlgInfo(path, info), 0);
    QCOMPARE(info.PreviewWidth, 7);
    QPlainTextEdit remarks;
    remarks.setPlainText(QStringLiteral("kept"));
    Zk4_SetPlgComment(path, &remarks);
    QCOMPARE(remarks.toPlainText(), QStringLiteral("kept"));
    QComboBox companies;
    Zk4_SetCorpAddList(path, &companies);
    QCOMPARE(companies.count(), 0);
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Zk4_DrawSeiriken(path, &p, "a", "b", "c", 1, 2, 3, -1);
    p.end();
    QCOMPARE(image.pixel(25, 10), qRgb(255, 255, 255));
    QCOMPARE(Zk4_GetPlgInfo(QString(), info), 0);
    QCOMPARE(Zk4_GetPlgInfo(dir.filePath("missing.4SP"), info), 0);
    QCOMPARE(Zk4_GetPlgInfo(dir.path(), info), 0); // a folder
}

void TestPluginHost::drawsWithCodePage932Texts() {
    const QString path = samplePlugin("barcode.4SP");
    const auto plugin = PluginHost::load(path);
    QVERIFY(plugin);
    const TicketFields fields{QStringLiteral("髙島屋前"),
                              QStringLiteral("03-05-2008"),
                              QStringLiteral("12:34:56"),
                              12,
                              34,
                              5,
                              -1};
    QImage expected(220, 93, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        TicketRenderer::draw(p, *plugin, fields);
    }
    QImage drawn(220, 93, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        Zk4_DrawSeiriken(path, &p, Cp932::encode(fields.stopName), Cp932::encode(fields.date),
                         Cp932::encode(fields.time), 12, 34, 5, -1);
    }
    QCOMPARE(drawn, expected);
    QVERIFY(drawn != QImage(220, 93, QImage::Format_RGB32));
}

void TestPluginHost::changedFileIsReadAgain() {
    QTemporaryDir dir;
    const QString path =
        write(dir, "p.4SP", minimal(R"("previewWidth": 100, "previewHeight": 40)"));
    PluginInfo info;
    QCOMPARE(Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 100);
    QThread::msleep(20); // a later modification time
    write(dir, "p.4SP", minimal(R"("previewWidth": 120, "previewHeight": 40)"));
    QCOMPARE(Zk4_GetPlgInfo(path, info), 1);
    QCOMPARE(info.PreviewWidth, 120);
    write(dir, "p.4SP", "MZ");
    QCOMPARE(Zk4_GetPlgInfo(path, info), 0);
}

QTEST_MAIN(TestPluginHost)
#include "tst_pluginhost.moc"
