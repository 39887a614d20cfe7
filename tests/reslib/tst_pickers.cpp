#include "reslib/Pickers.h"

#include <QTest>

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void qtFilter_data();
    void qtFilter();
    void filterListEndsWithTwoNuls();
};

void TestPickers::qtFilter_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("filter");
    QTest::newRow("sounds") << QStringList{"Waveサウンド(*.wav)", "*.wav", "MIDIサウンド(*.mid)",
                                           "*.mid"}
                            << "Waveサウンド(*.wav *.WAV);;MIDIサウンド(*.mid *.MID)";
    QTest::newRow("description without pattern")
        << QStringList{"Bitmaps", "*.bmp"} << "Bitmaps(*.bmp *.BMP)";
    QTest::newRow("several patterns")
        << QStringList{"Pictures", "*.gif;*.jpg"} << "Pictures(*.gif *.GIF *.jpg *.JPG)";
    QTest::newRow("all files") << QStringList{"All", "*"} << "All(*)";
    QTest::newRow("lone description") << QStringList{"Orphan"} << "";
}

void TestPickers::qtFilter() {
    QFETCH(QStringList, list);
    QFETCH(QString, filter);
    QCOMPARE(qtFileFilter(fileFilterList(list)), filter);
}

void TestPickers::filterListEndsWithTwoNuls() {
    const QString list = fileFilterList({"A", "*.a"});
    QCOMPARE(list, QString("A") + QChar(0) + "*.a" + QChar(0) + QChar(0));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
