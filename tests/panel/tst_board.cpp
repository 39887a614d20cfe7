/*
 * Tests the board window Form1 through its accessors and through mouse events sent straight to its
 * widgets. Each test builds its own Form1, so nothing carries over from one to the next. The digit
 * dialog and the clock are handed in from outside, so a test decides what they answer and when.
 * Expected places come partly from PanelLayout and partly from literal numbers, which also catch a
 * change in the layout table itself.
 */
#include "base/Clock.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "display/PanelArt.h"
#include "display/PanelLayout.h"
#include "panel/Form1.h"
#include "reslib/Dlg100.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

// Answers at once without opening a window. It writes its three settings whatever the result is,
// so a test can tell a board that heeds the result from one that copies regardless.
class ScriptedDigitDialog : public DigitDialogService {
public:
    qint32 result = 1;
    // Three different values, none of them the 0 the cells start with: a swapped or skipped
    // setting shows up in the comparison.
    qint16 zeroMode = 2, shift = 1, fillZero = 3;
    int calls = 0;
    QWidget *console = nullptr;
    bool consoleEnabledDuringDialog = true;
    qint32 run(QWidget *, qint16, qint16 &z, qint16 &s, qint16 &f) override {
        ++calls;
        // Sampled while the dialog is running, since the board has enabled the console again by
        // the time the double click returns. With no console given the flag stays true.
        if (console)
            consoleEnabledDuringDialog = console->isEnabled();
        z = zeroMode;
        s = shift;
        f = fillZero;
        return result;
    }
};

// sendEvent delivers synchronously to the given widget without looking for what lies under the
// pointer, so the test alone decides the receiver, and the event can live on the stack.
void press(QWidget *target, QPoint local, Qt::MouseButton button) {
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(local), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// The global point is taken from where the widget stands before the event is handled, then shifted
// by the same delta as the local one. A move names no button of its own; the held ones go in
// `buttons`.
void moveBy(QWidget *target, QPoint local, QPoint delta, Qt::MouseButtons buttons) {
    const QPointF global = target->mapToGlobal(QPointF(local)) + QPointF(delta);
    QMouseEvent e(QEvent::MouseMove, QPointF(local + delta), global, Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

void release(QWidget *target, QPoint local, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(local), target->mapToGlobal(QPointF(local)),
                  button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A picture whose every pixel tells where it came from.
QImage pattern(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    // Red and green repeat every 256 pixels, so blue carries the block number. Pixel (528, 281)
    // gets red 16, green 25 and blue 2 * 64 + 1 * 16 + 8 = 152. Blue stays within a byte up to
    // 1024 pixels each way.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16 + 8));
    return img;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row.
class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void controlsAtTheirPlaces();
    void artworkSizeAndScale();
    void userPictureCutAndPadded_data();
    void userPictureCutAndPadded();
    void dragFromTheSurfaceOnly_data();
    void dragFromTheSurfaceOnly();
    void doubleClickCopiesDigitSettings();
    void doubleClickRefused_data();
    void doubleClickRefused();
    void clockTick();
    void formInfoInTwips();
};

void TestBoard::controlsAtTheirPlaces() {
    Form1 board;
    QCOMPARE(board.size(), QSize(529, 282));
    for (int k = 1; k <= 12; ++k) {
        K_Degit *cell = board.Degit(k);
        QCOMPARE(cell->objectName(), QStringLiteral("Degit_%1").arg(k));
        QCOMPARE(cell->geometry(), PanelLayout::cellRect(k));
        // QCOMPARE wants both sides of the same type, hence the qint16 around the literals.
        QCOMPARE(cell->Keta(), qint16(3));
        QCOMPARE(cell->DegitSize(), qint16(2));
        QCOMPARE(cell->DegitStyle(), qint16(1));
        // The board is not shown here, so isVisible() would be false for every child; isHidden()
        // tells only whether the control itself was hidden.
        QVERIFY(!cell->isHidden());
        QLabel *label = board.lblSeiriNum(k);
        QCOMPARE(label->geometry(), PanelLayout::labelRect(k));
        QVERIFY(label->isHidden());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->font().family(), QStringLiteral("K_NumC2"));
        QCOMPARE(label->font().pointSizeF(), 12.0);
    }
    // The loop compares with PanelLayout, which would agree with itself after a wrong edit; these
    // literals pin a few places independently.
    QCOMPARE(board.Degit(1)->geometry(), QRect(91, 121, 57, 29));
    QCOMPARE(board.Degit(12)->geometry(), QRect(402, 172, 57, 29));
    QCOMPARE(board.lblSeiriNum(7)->geometry(), QRect(94, 154, 52, 16));
    QCOMPARE(board.Degit(0)->geometry(), QRect(140, 2, 52, 20));
    QVERIFY(board.Degit(0)->isHidden());
    QCOMPARE(board.lblSeiriNum(0)->pos(), QPoint(79, 3));
    QVERIFY(board.lblSeiriNum(0)->isHidden());
    QVERIFY(board.lblSeiriNum(0)->font().bold());
    for (int j = 0; j < 2; ++j) {
        // The second field starts at 363 + 27 = 390, one pixel after the first, which is 26 wide.
        QCOMPARE(board.TimeDegit(j)->geometry(), QRect(363 + 27 * j, 2, 26, 20));
        QCOMPARE(board.TimeDegit(j)->Keta(), qint16(2));
        QVERIFY(board.TimeDegit(j)->isHidden());
    }
    ChimeiCtl_DX *strip = board.ChimeiCtl();
    QCOMPARE(strip->objectName(), QStringLiteral("ChimeiCtl"));
    QCOMPARE(strip->geometry(), QRect(80, 18, 432, 56));
    QCOMPARE(strip->BackColor(), RGB(64, 64, 64));
    QCOMPARE(strip->ForeColor(), RGB(255, 192, 128));
    QCOMPARE(board.Timer1()->interval(), 1000);
    QVERIFY(!board.Timer1()->isActive());
    // imgRes(0) alone carries a picture until start-up copies it.
    QCOMPARE(board.imgRes(0).kind, PanelPicture::Kind::BuiltIn);
    QVERIFY(board.imgRes(1).isNull());
    board.installBuiltInPicture();
    QCOMPARE(board.Picture().kind, PanelPicture::Kind::BuiltIn);
    QCOMPARE(board.imgRes(2).kind, PanelPicture::Kind::BuiltIn);
}

void TestBoard::artworkSizeAndScale() {
    QCOMPARE(PanelArt::size(), QSize(528, 282));
    const QImage one = PanelArt::render(1);
    const QImage two = PanelArt::render(2);
    QCOMPARE(one.size(), QSize(528, 282));
    // QImage sizes count device pixels: 1056 x 564 at ratio 2.0 is still 528 x 282 in layout
    // units.
    QCOMPARE(two.size(), QSize(1056, 564));
    QCOMPARE(two.devicePixelRatio(), 2.0);
    // Flat areas agree at both scales; the stop-name window is the strip's grey.
    const QPoint strip = PanelLayout::Strip.center();
    QCOMPARE(one.pixel(strip), qRgb(64, 64, 64));
    // pixel() takes device pixels too, so the layout point has to be doubled at scale 2.
    QCOMPARE(two.pixel(strip * 2), qRgb(64, 64, 64));
    // The pictures drawn at build time are what the renderer draws now.
    QCOMPARE(PanelArt::image(1), one);
    QCOMPARE(PanelArt::image(2), two);
    QCOMPARE(PanelArt::image(2).devicePixelRatio(), 2.0);
    // The artwork ends at 528: the board's last column is background.
    Form1 board;
    board.installBuiltInPicture();
    const QImage surface = board.surface();
    QCOMPARE(QColor(surface.pixel(528, 140)), Form1::backgroundColour());
    QCOMPARE(surface.pixel(527, 140), one.pixel(527, 140));
    // The boxes line up: the grid's sides with the "次は" plate and the strip's
    // frame, the plate's top and bottom with the frame's.
    const QRgb panel = one.pixel(8, 90);
    // Walks from a point on the plain panel until the colour changes and returns the first
    // differing pixel. A start that is not panel-coloured comes back unchanged, so starts must lie
    // outside the boxes.
    auto firstDrawn = [&](QPoint from, QPoint step) {
        QPoint at = from;
        while (one.pixel(at) == panel)
            at += step;
        return at;
    };
    // Row 45 crosses the plate and the strip's frame, row 140 the grid; column 40 crosses the
    // plate, column 300 the frame.
    const int plateX = 40, stripX = 300, topY = 45, gridY = 140;
    QCOMPARE(firstDrawn({8, topY}, {1, 0}).x(), firstDrawn({8, gridY}, {1, 0}).x());
    QCOMPARE(firstDrawn({520, topY}, {-1, 0}).x(), firstDrawn({520, gridY}, {-1, 0}).x());
    QCOMPARE(firstDrawn({plateX, 8}, {0, 1}).y(), firstDrawn({stripX, 8}, {0, 1}).y());
    QCOMPARE(firstDrawn({plateX, 90}, {0, -1}).y(), firstDrawn({stripX, 90}, {0, -1}).y());
    // Every ticket strip and cell lies on the dark grid, not on the grey.
    for (int k = 1; k <= 12; ++k) {
        for (const QRect &r : {PanelLayout::labelRect(k), PanelLayout::cellRect(k)}) {
            const QColor c(one.pixel(r.topLeft() + QPoint(1, 1)));
            // Sampled one pixel in from the corner. The limit is tight enough that even the
            // strip's grey, with lightness 64, would fail.
            QVERIFY2(c.lightness() < 60, qPrintable(QStringLiteral("cell %1").arg(k)));
        }
    }
}

void TestBoard::userPictureCutAndPadded_data() {
    QTest::addColumn<QSize>("size");
    // Larger than the 529 x 282 board both ways, then smaller both ways; in neither case is the
    // picture scaled.
    QTest::newRow("600x300 cut") << QSize(600, 300);
    QTest::newRow("400x200 padded") << QSize(400, 200);
}

void TestBoard::userPictureCutAndPadded() {
    QFETCH(QSize, size);
    const QImage picture = pattern(size.width(), size.height());
    Form1 board;
    board.setPicture(PanelPicture::fromImage(picture));
    const QImage surface = board.surface().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(surface.size(), QSize(529, 282));
    // Steps of 7 end at x 525 and y 280, so the last column and row are never sampled here; the
    // corner is checked separately below.
    for (int y = 0; y < 282; y += 7) {
        for (int x = 0; x < 529; x += 7) {
            const QRgb expected = x < size.width() && y < size.height()
                                      ? picture.pixel(x, y)
                                      : Form1::backgroundColour().rgb();
            if (surface.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // The corners that decide it.
    const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // grab() paints the child controls as well, so only points clear of them can be compared. Of
    // the two sizes, 600 x 300 reaches (528, 281) and 400 x 200 leaves it to the background.
    QCOMPARE(shown.pixel(528, 281),
             size.width() > 528 ? picture.pixel(528, 281) : Form1::backgroundColour().rgb());
    QCOMPARE(shown.pixel(2, 2), picture.pixel(2, 2));
}

void TestBoard::dragFromTheSurfaceOnly_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("surface, left") << "surface" << int(Qt::LeftButton) << true;
    QTest::newRow("surface, right") << "surface" << int(Qt::RightButton) << false;
    QTest::newRow("surface, middle") << "surface" << int(Qt::MiddleButton) << false;
    QTest::newRow("fare cell, left") << "cell" << int(Qt::LeftButton) << false;
    QTest::newRow("label, left") << "label" << int(Qt::LeftButton) << false;
    QTest::newRow("stop-name strip, left") << "strip" << int(Qt::LeftButton) << false;
}

void TestBoard::dragFromTheSurfaceOnly() {
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(bool, moves);
    Form1 board;
    // The ticket labels start hidden; the label row needs one on screen.
    board.setTicketNumbersVisible(true);
    board.move(100, 100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // Read back after the window is exposed instead of assuming (100, 100), since the window
    // system may place it elsewhere.
    const QPoint start = board.pos();
    QWidget *target = &board;
    QPoint at(30, 250);
    if (where == QLatin1String("cell"))
        target = board.Degit(3);
    else if (where == QLatin1String("label"))
        target = board.lblSeiriNum(8);
    else if (where == QLatin1String("strip"))
        target = board.ChimeiCtl();
    // (10, 8) lies inside even the smallest target, the 52 x 16 label, while (30, 250) is bare
    // surface below and to the left of the cells.
    if (target != &board)
        at = QPoint(10, 8);
    const auto b = static_cast<Qt::MouseButton>(button);
    press(target, at, b);
    moveBy(target, at, QPoint(40, 25), b);
    release(target, at + QPoint(40, 25), b);
    // Qt passes an ignored mouse event on to the parent widget, so the rows for child controls
    // also prove that a press there does not end up as a drag of the board.
    QCOMPARE(board.pos(), moves ? start + QPoint(40, 25) : start);
}

void TestBoard::doubleClickCopiesDigitSettings() {
    // Console and dialog are declared before the board, so they outlive it and the pointers it was
    // given stay valid until it is gone.
    QWidget console;
    ScriptedDigitDialog dialog;
    dialog.console = &console;
    Form1 board(&dialog);
    board.setControlPanel(&console);
    // A different value in each cell, 10 to 120, shows that only the settings spread from cell 5
    // and not its value.
    for (int k = 1; k <= 12; ++k)
        board.Degit(k)->setValue(k * 10);
    QTest::mouseDClick(board.Degit(5), Qt::LeftButton);
    QCOMPARE(dialog.calls, 1);
    QVERIFY(!dialog.consoleEnabledDuringDialog);
    QVERIFY(console.isEnabled());
    for (int k = 1; k <= 12; ++k) {
        const K_Degit *cell = board.Degit(k);
        QCOMPARE(cell->ZeroMode(), qint16(2));
        QCOMPARE(cell->Shift(), qint16(1));
        QCOMPARE(cell->FillZero(), qint16(3));
        QCOMPARE(cell->Value().toInt(), k * 10);
    }
}

void TestBoard::doubleClickRefused_data() {
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<int>("result");
    QTest::newRow("UserSet false") << false << 1;
    QTest::newRow("dialog cancelled") << true << 0;
    QTest::newRow("dialog result 2") << true << 2;
}

void TestBoard::doubleClickRefused() {
    QFETCH(bool, userSet);
    QFETCH(int, result);
    QWidget console;
    ScriptedDigitDialog dialog;
    dialog.result = result;
    Form1 board(&dialog);
    board.setControlPanel(&console);
    for (int k = 1; k <= 12; ++k)
        board.Degit(k)->setValue(k);
    // Without UserSet the double click must not open the dialog at all, so the call count stays 0;
    // in the other rows it runs once and its result is refused.
    board.Degit(4)->setUserSet(userSet);
    QTest::mouseDClick(board.Degit(4), Qt::LeftButton);
    QCOMPARE(dialog.calls, userSet ? 1 : 0);
    QVERIFY(console.isEnabled());
    for (int k = 1; k <= 12; ++k) {
        const K_Degit *cell = board.Degit(k);
        QCOMPARE(cell->Value().toInt(), k);
        if (k == 4)
            continue; // the dialog's cell keeps what the dialog left
        QCOMPARE(cell->ZeroMode(), qint16(0));
        QCOMPARE(cell->Shift(), qint16(0));
        QCOMPARE(cell->FillZero(), qint16(0));
    }
    // Here the dialog never ran, so cell 4 too must still have its initial setting.
    if (!userSet)
        QCOMPARE(board.Degit(4)->ZeroMode(), qint16(0));
}

void TestBoard::clockTick() {
    Form1 board;
    SteppedClock clock(QDateTime(QDate(2026, 12, 20), QTime(9, 5, 30)));
    board.setClock(&clock);
    // Called directly, so the first reading needs neither a running timer nor an event loop.
    board.Timer1_Timer();
    QCOMPARE(board.TimeDegit(0)->Value().toInt(), 9);
    QCOMPARE(board.TimeDegit(1)->Value().toInt(), 5);
    clock.set(QDateTime(QDate(2026, 12, 20), QTime(23, 0, 0)));
    // One millisecond instead of the usual 1000, so the timer's own path to the handler is tested
    // without a long wait.
    board.Timer1()->setInterval(1);
    board.Timer1()->start();
    // Runs the event loop until the hour arrives or the wait times out; a plain QCOMPARE would
    // never let the timer fire.
    QTRY_COMPARE(board.TimeDegit(0)->Value().toInt(), 23);
    board.Timer1()->stop();
    QCOMPARE(board.TimeDegit(0)->Value().toInt(), 23);
    QCOMPARE(board.TimeDegit(1)->Value().toInt(), 0);
}

void TestBoard::formInfoInTwips() {
    Form1 board;
    board.move(10, 20);
    PanelWindowPosition pos;
    board.GetFormInfo(pos);
    // A twip is 1/1440 inch, 15 to a pixel at 96 dpi: 10 * 15 = 150 and 20 * 15 = 300.
    QCOMPARE(pos.Left, 150);
    QCOMPARE(pos.Top, 300);
    // 450 / 15 is exactly 30, while 607 / 15 = 40.47 has to land on the whole pixel 40.
    board.SetFormInfo(PanelWindowPosition{450, 607});
    QCOMPARE(board.pos(), QPoint(30, 40));
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
