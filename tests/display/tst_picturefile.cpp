// The bounded picture loader behind panel pictures and plug-in images: which
// formats and sizes it takes, and that what it hands out draws as it is.
#include "base/AppError.h"
#include "base/PictureFile.h"
#include "display/PanelPicture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray encoded(const QImage &image, const char *format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot write %s", format);
    return buffer.data();
}

QImage filled(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(QColor(20, 120, 220));
    return image;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void formatsAndSides_data();
    void formatsAndSides();
    void bytesReadAreCapped();

private:
    QTemporaryDir m_dir;
};

void TestPictureFile::formatsAndSides_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QSize>("size");
    using R = PictureFile::Result;
    const QSize side(PictureFile::MaxSide, 3);
    QTest::newRow("bmp") << encoded(filled({30, 20}), "bmp") << int(R::Decoded) << QSize(30, 20);
    // A GIF of one transparent pixel (Qt writes none).
    QTest::newRow("gif") << QByteArray::fromBase64(
                                "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")
                         << int(R::Decoded) << QSize(1, 1);
    QTest::newRow("jpeg at the side cap")
        << encoded(filled(side), "jpeg") << int(R::Decoded) << side;
    QTest::newRow("png with alpha")
        << encoded(filled({5, 5}, QImage::Format_ARGB32), "png") << int(R::Decoded) << QSize(5, 5);
    QTest::newRow("png a pixel too wide")
        << encoded(filled({PictureFile::MaxSide + 1, 2}), "png") << int(R::TooLarge) << QSize(0, 0);
    QTest::newRow("jpeg a pixel too high") << encoded(filled({2, PictureFile::MaxSide + 1}), "jpeg")
                                           << int(R::TooLarge) << QSize(0, 0);
    // Formats whose decoding these caps do not bound are not taken.
    QTest::newRow("ico") << encoded(filled({4, 4}), "ico") << int(R::Refused) << QSize(0, 0);
    QTest::newRow("ppm") << encoded(filled({4, 4}), "ppm") << int(R::Refused) << QSize(0, 0);
    QTest::newRow("no picture") << QByteArray("just text") << int(R::Refused) << QSize(0, 0);
    QTest::newRow("png cut short")
        << encoded(filled({40, 40}), "png").left(60) << int(R::Refused) << QSize(0, 0);
}

void TestPictureFile::formatsAndSides() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(QSize, size);
    const PictureFile::Loaded loaded = PictureFile::decode(bytes);
    QCOMPARE(int(loaded.result), result);
    QCOMPARE(loaded.image.size(), size);
    if (loaded.result == PictureFile::Result::Decoded) {
        // A format the painter draws without converting at every draw.
        QVERIFY(loaded.image.format() == QImage::Format_RGB32 ||
                loaded.image.format() == QImage::Format_ARGB32_Premultiplied);
        if (size.width() > 1)
            QCOMPARE(qRed(loaded.image.pixel(1, 1)) / 8, 20 / 8);
    }
}

void TestPictureFile::bytesReadAreCapped() {
    // A bitmap whose pixels are fine but whose file is over the byte cap, as
    // a panel picture: too large to hold; a sparse file claiming more is not read.
    QVERIFY(m_dir.isValid());
    const QString big = m_dir.filePath(QStringLiteral("big.bmp"));
    QByteArray bmp = encoded(filled({600, 600}), "bmp");
    QVERIFY(bmp.size() > PictureFile::MaxBytes);
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bmp) == bmp.size());
    f.close();
    QCOMPARE(PictureFile::read(big).result, PictureFile::Result::TooLarge);
    int error = 0;
    try {
        loadPanelPicture(big);
    } catch (const AppError &e) {
        error = e.number();
    }
    QCOMPARE(error, ErrNo::OutOfMemory);
    const QString small = m_dir.filePath(QStringLiteral("small.bmp"));
    bmp = encoded(filled({300, 300}), "bmp");
    QFile g(small);
    QVERIFY(g.open(QIODevice::WriteOnly) && g.write(bmp) == bmp.size());
    g.close();
    QCOMPARE(loadPanelPicture(small).size(), QSize(300, 300));
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
