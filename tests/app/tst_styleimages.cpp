#include "app/StyleImages.h"

#include <QApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QTest>

// The style's group-box frame, decoded without Qt's image reader, must be the
// picture the reader makes of it: the style draws whichever it finds.
class TestStyleImages : public QObject {
    Q_OBJECT
private slots:
    void groupBoxFrameAsTheReaderMakesIt() {
        QPixmapCache::clear();
        preloadStyleImages();
        QPixmap preloaded;
        QVERIFY(QPixmapCache::find(QStringLiteral("fusion_groupbox"), &preloaded));
        const QPixmap read(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        QVERIFY(!read.isNull());
        QCOMPARE(preloaded.size(), read.size());
        const auto pixels = [](const QPixmap &p) {
            return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(pixels(preloaded), pixels(read));
        // Loading the file finds the decoded picture, not a fresh read.
        QCOMPARE(read.cacheKey(), preloaded.cacheKey());
    }
};

QTEST_MAIN(TestStyleImages)
#include "tst_styleimages.moc"
