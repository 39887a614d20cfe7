/*
 * Checks how file dialog filters are built and which paths get opened as folders. Each filter row
 * goes through fileFilterList, which joins descriptions and patterns with NULs, and then through
 * qtFileFilter, which turns that into Qt's form. The folder test routes file URLs to a recorder,
 * so no real file manager starts.
 */
#include "reslib/Pickers.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Takes the URLs the desktop would be asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it must stay a slot.
    void open(const QUrl &url) { opened << url; }
};

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void qtFilter_data();
    void qtFilter();
    void filterListEndsWithTwoNuls();
    void openFolderOpensFoldersOnly();
};

void TestPickers::qtFilter_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("filter");
    // The pattern already in the description is replaced, not repeated, and each pattern also
    // appears in upper case.
    QTest::newRow("sounds") << QStringList{"Waveサウンド(*.wav)", "*.wav", "MIDIサウンド(*.mid)",
                                           "*.mid"}
                            << "Waveサウンド(*.wav *.WAV);;MIDIサウンド(*.mid *.MID)";
    QTest::newRow("description without pattern")
        << QStringList{"Bitmaps", "*.bmp"} << "Bitmaps(*.bmp *.BMP)";
    QTest::newRow("several patterns")
        << QStringList{"Pictures", "*.gif;*.jpg"} << "Pictures(*.gif *.GIF *.jpg *.JPG)";
    // "*" has no upper-case form, so it appears once.
    QTest::newRow("all files") << QStringList{"All", "*"} << "All(*)";
    // A description with no pattern after it yields no entry.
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

void TestPickers::openFolderOpensFoldersOnly() {
    QTemporaryDir dir;
    QFile program(dir.filePath("run.sh"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    Pickers &pickers = Pickers::standard();
    pickers.openFolder(nullptr, dir.path());
    pickers.openFolder(nullptr, program.fileName()); // a file is not opened, let alone run
    pickers.openFolder(nullptr, QString());
    pickers.openFolder(nullptr, dir.filePath("missing"));
    // Unset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // handler pointing at a destroyed recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
