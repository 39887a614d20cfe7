#include "base/Colour.h"
#include "controls/K_Degit.h"
#include "reslib/Dlg100.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Answers the digit settings dialog as a test tells it to.
struct ScriptedDialog : DigitDialogService {
    qint32 result = 0;
    qint16 zeroMode = 0, shift = 0, fillZero = 0;
    qint16 seenKeta = -1, seenZeroMode = -1, seenShift = -1, seenFillZero = -1;
    QWidget *seenOwner = nullptr;
    qint32 run(QWidget *owner, qint16 keta, qint16 &zm, qint16 &sh, qint16 &fz) override {
        seenOwner = owner;
        seenKeta = keta;
        seenZeroMode = zm;
        seenShift = sh;
        seenFillZero = fz;
        zm = zeroMode;
        sh = shift;
        fz = fillZero;
        return result;
    }
};

// Which cells show lit segments: a cell is lit when it holds a solid run of
// pixels in the lit colour.
QString litOf(K_Degit &d) {
    const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb lit = toQColor(d.DegitForeColor()).rgb();
    const int cw = Degit::geometry(d.DegitSize()).cellWidth;
    QString out;
    for (int c = 0; c < d.Keta(); ++c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = c * cw; x < (c + 1) * cw; ++x)
                n += img.pixel(x, y) == lit;
        out += n >= 6 ? QLatin1Char('#') : QLatin1Char('.');
    }
    return out;
}

bool hasColour(const QImage &img, QRgb c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c)
                return true;
    return false;
}

K_Degit *fareCell(QWidget *parent = nullptr, DigitDialogService *dialog = nullptr) {
    auto *d = new K_Degit(parent, dialog);
    d->setKeta(3);
    d->setDegitSize(2);
    d->setDegitStyle(1);
    return d;
}

} // namespace

class TestKDegit : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void setterClamps_data();
    void setterClamps();
    void ketaAndSizeResize();
    void cellsLitByValue_data();
    void cellsLitByValue();
    void everyStyleAndSizeLightsAnEight();
    void blankAtCreationUnlitAfterZero();
    void settingsAloneDoNotRedraw();
    void resetDegitKeepsSettings();
    void showSetDlgTakesValuesWhateverTheResult_data();
    void showSetDlgTakesValuesWhateverTheResult();
    void realDialogOkAndCancel();
    void doubleClickRaisesDblClick();
};

void TestKDegit::defaults() {
    K_Degit d;
    QCOMPARE(d.BaseForeColor(), RGB(150, 150, 150));
    QCOMPARE(d.DegitForeColor(), RGB(248, 210, 114));
    QCOMPARE(d.BackColor(), RGB(128, 128, 128));
    QCOMPARE(d.FillZero(), 0);
    QCOMPARE(d.ZeroMode(), 0);
    QCOMPARE(d.Shift(), 0);
    QCOMPARE(d.Keta(), 4);
    QCOMPARE(d.DegitSize(), 0);
    QCOMPARE(d.DegitStyle(), 0);
    QCOMPARE(d.Value(), QVariant(0));
    QVERIFY(d.UserSet());
    QCOMPARE(d.size(), QSize(52, 20));
    // Reachable as Qt properties by their names.
    QCOMPARE(d.property("Keta").toInt(), 4);
    QVERIFY(d.setProperty("Value", QStringLiteral("123")));
    QCOMPARE(d.shownText(), QStringLiteral("123"));
}

void TestKDegit::setterClamps_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    // On a three-cell control.
    QTest::newRow("Keta 0") << QByteArray("Keta") << 0 << 4;
    QTest::newRow("Keta 16") << QByteArray("Keta") << 16 << 4;
    QTest::newRow("Keta -3") << QByteArray("Keta") << -3 << 4;
    QTest::newRow("Keta 15") << QByteArray("Keta") << 15 << 15;
    QTest::newRow("DegitSize 5") << QByteArray("DegitSize") << 5 << 0;
    QTest::newRow("DegitSize 3") << QByteArray("DegitSize") << 3 << 3;
    QTest::newRow("FillZero 9") << QByteArray("FillZero") << 9 << 3;
    QTest::newRow("FillZero -2 stays") << QByteArray("FillZero") << -2 << -2;
    QTest::newRow("Shift 5") << QByteArray("Shift") << 5 << 2;
    QTest::newRow("Shift -2") << QByteArray("Shift") << -2 << 0;
    QTest::newRow("ZeroMode 4") << QByteArray("ZeroMode") << 4 << 0;
    QTest::newRow("ZeroMode 3") << QByteArray("ZeroMode") << 3 << 3;
    QTest::newRow("ZeroMode -1 stays") << QByteArray("ZeroMode") << -1 << -1;
    QTest::newRow("DegitStyle 9 stays") << QByteArray("DegitStyle") << 9 << 9;
}

void TestKDegit::setterClamps() {
    QFETCH(QByteArray, property);
    QFETCH(int, value);
    QFETCH(int, stored);
    K_Degit d;
    d.setKeta(3);
    QVERIFY(d.setProperty(property.constData(), QVariant::fromValue(qint16(value))));
    QCOMPARE(d.property(property.constData()).toInt(), stored);
}

void TestKDegit::ketaAndSizeResize() {
    K_Degit d;
    d.setKeta(3);
    d.setDegitSize(2);
    QCOMPARE(d.size(), QSize(57, 29));
    d.setDegitSize(5);
    QCOMPARE(d.size(), QSize(39, 20));
    d.setShift(2);
    d.setFillZero(3);
    d.setKeta(1); // a smaller row keeps what was checked against the larger one
    QCOMPARE(d.Shift(), 2);
    QCOMPARE(d.FillZero(), 3);
    QCOMPARE(d.size(), QSize(13, 20));
}

void TestKDegit::cellsLitByValue_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("zeroMode");
    QTest::addColumn<int>("fillZero");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("lit");
    QTest::newRow("5 shift1") << QVariant(5) << 0 << 0 << 1 << ".#.";
    QTest::newRow("5 shift1 fill2") << QVariant(5) << 0 << 2 << 1 << "##.";
    QTest::newRow("1250") << QVariant(1250) << 0 << 0 << 0 << "###";
    QTest::newRow("0 mode0") << QVariant(0) << 0 << 0 << 0 << "...";
    QTest::newRow("0 mode1") << QVariant(0) << 1 << 0 << 0 << "..#";
    QTest::newRow("0 mode1 fill3") << QVariant(0) << 1 << 3 << 0 << "###";
    QTest::newRow("-1 mode0") << QVariant(-1) << 0 << 0 << 0 << ".##";
    QTest::newRow("blank mode3") << QVariant(QStringLiteral(" ")) << 3 << 0 << 0
                                 << QStringLiteral("...");
    QTest::newRow("170") << QVariant(170) << 0 << 0 << 0 << "###";
}

void TestKDegit::cellsLitByValue() {
    QFETCH(QVariant, value);
    QFETCH(int, zeroMode);
    QFETCH(int, fillZero);
    QFETCH(int, shift);
    QFETCH(QString, lit);
    std::unique_ptr<K_Degit> d(fareCell());
    d->setZeroMode(qint16(zeroMode));
    d->setFillZero(qint16(fillZero));
    d->setShift(qint16(shift));
    d->setValue(value);
    QCOMPARE(litOf(*d), lit);
    // Every cell keeps its unlit "8".
    const QImage img = d->grab().toImage();
    const QRgb unlit = toQColor(d->BaseForeColor()).rgb();
    const int cw = Degit::geometry(2).cellWidth;
    for (int c = 0; c < 3; ++c)
        if (lit[c] == QLatin1Char('.'))
            QVERIFY(hasColour(img.copy(c * cw, 0, cw, img.height()), unlit));
}

void TestKDegit::everyStyleAndSizeLightsAnEight() {
    for (int style = 0; style < 3; ++style) {
        for (int size = 0; size < 4; ++size) {
            K_Degit d;
            d.setKeta(2);
            d.setDegitStyle(qint16(style));
            d.setDegitSize(qint16(size));
            d.setValue(QStringLiteral("8"));
            const QString where = QStringLiteral("style %1 size %2").arg(style).arg(size);
            QVERIFY2(litOf(d) == QStringLiteral(".#"), qPrintable(where));
            // The lit "8" covers the unlit one exactly: no unlit pixel remains in
            // the right cell.
            const int cw = Degit::geometry(size).cellWidth;
            const QImage right = d.grab().toImage().copy(cw, 0, cw, d.height());
            QVERIFY2(!hasColour(right, toQColor(d.BaseForeColor()).rgb()), qPrintable(where));
        }
    }
}

void TestKDegit::blankAtCreationUnlitAfterZero() {
    std::unique_ptr<K_Degit> d(new K_Degit);
    const QRgb unlit = toQColor(d->BaseForeColor()).rgb();
    QVERIFY(!hasColour(d->grab().toImage(), unlit)); // nothing until the first redraw
    d->setValue(0);
    QVERIFY(hasColour(d->grab().toImage(), unlit));
    QCOMPARE(litOf(*d), QStringLiteral("...."));
}

void TestKDegit::settingsAloneDoNotRedraw() {
    std::unique_ptr<K_Degit> d(fareCell());
    d->setValue(0);
    const QImage before = d->surface();
    d->setZeroMode(1);
    d->setFillZero(3);
    d->setShift(1);
    d->setUserSet(false);
    QCOMPARE(d->surface(), before);
    QCOMPARE(litOf(*d), QStringLiteral("..."));
    d->setValue(0); // the next redraw shows them
    QCOMPARE(d->shownText(), QStringLiteral("00 "));
    QCOMPARE(litOf(*d), QStringLiteral("##."));
    // Colours and style do redraw.
    const QImage lit = d->surface();
    d->setDegitForeColor(RGB(255, 0, 0));
    QVERIFY(d->surface() != lit);
    QCOMPARE(litOf(*d), QStringLiteral("##."));
}

void TestKDegit::resetDegitKeepsSettings() {
    std::unique_ptr<K_Degit> d(fareCell());
    d->setZeroMode(2);
    d->setShift(1);
    d->setFillZero(3);
    d->ResetDegit(true);
    QCOMPARE(d->Value(), QVariant(QStringLiteral("888")));
    QCOMPARE(litOf(*d), QStringLiteral("###"));
    QCOMPARE(d->ZeroMode(), 2);
    QCOMPARE(d->Shift(), 1);
    QCOMPARE(d->FillZero(), 3);
    d->ResetDegit(false);
    QCOMPARE(d->Value(), QVariant(QString()));
    QCOMPARE(litOf(*d), QStringLiteral("..."));
    QCOMPARE(d->Shift(), 1);
}

void TestKDegit::showSetDlgTakesValuesWhateverTheResult_data() {
    QTest::addColumn<int>("result");
    QTest::newRow("accepted") << 1;
    QTest::newRow("cancelled") << 0;
    QTest::newRow("other") << 2;
}

void TestKDegit::showSetDlgTakesValuesWhateverTheResult() {
    QFETCH(int, result);
    QWidget window;
    ScriptedDialog dlg;
    dlg.result = result;
    dlg.zeroMode = 7; // out of the setters' ranges: taken as it is
    dlg.shift = 1;
    dlg.fillZero = 2;
    K_Degit *d = fareCell(&window, &dlg);
    d->setZeroMode(3);
    d->setValue(5);
    QCOMPARE(d->ShowSetDlg(), result);
    QCOMPARE(dlg.seenOwner, d);
    QCOMPARE(dlg.seenKeta, 3);
    QCOMPARE(dlg.seenZeroMode, 3);
    QCOMPARE(d->ZeroMode(), 7);
    QCOMPARE(d->Shift(), 1);
    QCOMPARE(d->FillZero(), 2);
    QCOMPARE(litOf(*d), QStringLiteral("##.")); // redrawn: "05 "
}

void TestKDegit::realDialogOkAndCancel() {
    QWidget window;
    K_Degit *d = fareCell(&window);
    d->setValue(5);
    window.show();

    // Cancel after changing everything: the values stay as they were.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->findChild<QRadioButton *>(QStringLiteral("optZeroMode1"))->setChecked(true);
        dlg->findChild<QSpinBox *>(QStringLiteral("txtShift"))->setValue(2);
        dlg->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    QVERIFY(d->ShowSetDlg() != 1);
    QCOMPARE(d->ZeroMode(), 0);
    QCOMPARE(d->Shift(), 0);

    // OK with choices: taken back and shown.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        auto *shift = dlg->findChild<QSpinBox *>(QStringLiteral("txtShift"));
        QCOMPARE(shift->maximum(), 2);
        QCOMPARE(dlg->findChild<QSpinBox *>(QStringLiteral("txtFillZero"))->maximum(), 3);
        dlg->findChild<QRadioButton *>(QStringLiteral("optZeroMode3"))->setChecked(true);
        shift->setValue(1);
        dlg->findChild<QSpinBox *>(QStringLiteral("txtFillZero"))->setValue(2);
        dlg->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    QCOMPARE(d->ShowSetDlg(), 1);
    QCOMPARE(d->ZeroMode(), 3);
    QCOMPARE(d->Shift(), 1);
    QCOMPARE(d->FillZero(), 2);
    QCOMPARE(litOf(*d), QStringLiteral("##."));
}

void TestKDegit::doubleClickRaisesDblClick() {
    K_Degit d;
    d.setUserSet(false);
    QSignalSpy spy(&d, &K_Degit::DblClick);
    QTest::mouseDClick(&d, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestKDegit)
#include "tst_kdegit.moc"
