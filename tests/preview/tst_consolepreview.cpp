// The console's auxiliaries in the whole program: the preview toggle, the
// scroll bars, the version box, copying the preview, and the ticket that the
// display update draws (read back from its pixels with a bar-code decoder).
#include "PluginFixture.h"
#include "RouteFixture.h"

#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/ConsolePreview.h"
#include "controls/ChimeiCtl_DX.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "reslib/Dlg110.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

using namespace PluginFixture;

// Each test function builds its own Program, so options, clock and window state do not carry over
// from one to the next. The clipboard is shared by the whole process, so its test first puts a
// known text there.
class TestConsolePreview : public QObject {
    Q_OBJECT
private slots:
    void toggleWidensAndNarrowsInPlace();
    void scrollBarEnds_data();
    void scrollBarEnds();
    void versionBox();
    void copyPutsThePictureOnTheClipboard();
    void ticketOfEachStop();
    void previewOffStaysWhite();
    void okRedrawsTheTicket();
    void valuesThePluginReceives_data();
    void valuesThePluginReceives();
};

namespace {

// Takes the place of the message box and samples the panel's state at the moment the box would be
// open. Set panel before the click: while it is null, a message records panelEnabledDuring as
// false whatever the real state is.
struct RecordingDialogs : InfoDialogService {
    QStringList messages;
    bool panelEnabledDuring = true;
    QWidget *panel = nullptr;
    void message(QWidget *, qint32 kind, const QString &text) override {
        // A failed comparison returns at this point, so a message of the wrong kind is not stored
        // either.
        QCOMPARE(kind, 1);
        messages << text;
        panelEnabledDuring = panel && panel->isEnabled();
    }
    qint32 chooseDate(QWidget *, SystemTime &) override { return 0; }
};

// A whole simulator with recorded services, a temporary fare folder and helpers that work the
// console as a user would. sim is declared last and so destroyed first, while the dialogs, the
// folder and the base's services that it was given still exist.
struct Program : RecordedServices {
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;

    Program() {
        // Ten seconds before midnight, so that a test can cross into the next day by setting the
        // clock once more.
        clock.set(QDateTime(QDate(2026, 12, 20), QTime(23, 59, 50)));
        SimulatorServices s = services(QStringLiteral("MT-12"));
        // Has to be put in before the Simulator is built from s.
        s.infoDialogs = &dialogs;
        sim = std::make_unique<Simulator>(s);
        sim->start();
        sim->options().FareDataFolder = dir.path();
        // Three stops with ticket numbers 1 to 3, saved as 5.hy3 in the fare folder to serve the
        // route 5 that reset() keys in. The decoded tickets further down can be traced back to
        // these numbers.
        QList<FareRow> rows(3);
        for (int r = 0; r < 3; ++r) {
            rows[r].StopName = QStringLiteral("停留所%1").arg(r + 1);
            rows[r].TicketNumber = static_cast<qint16>(r + 1);
        }
        QFile f(dir.filePath(QStringLiteral("5.hy3")));
        if (f.open(QIODevice::WriteOnly))
            f.write(DataIo::encodeFareFile(rows));
    }
    ConsolePreview *preview() const { return sim->console()->preview(); }
    // Finds the button by object name and clicks its centre. If there is none, the failure returns
    // from this helper alone and the calling test goes on to its next line.
    void click(const QString &name) {
        auto *b = sim->console()->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    // Route 5 from section 1 on the keypad, then reset.
    void reset() {
        for (const char *key :
             {"CommandButton1_10", "CommandButton1_5", "CommandButton1_11", "CommandButton1_1"})
            click(QString::fromLatin1(key));
        click(QStringLiteral("Command1_1"));
    }
    // Changes the options and nothing else. The picture follows at the next display update, so
    // callers go on with a reset, a step to another stop or the options dialog's OK.
    void usePlugin(const QString &path) {
        sim->options().UseTicketPreview = 1;
        sim->options().TicketPluginPath = path;
    }
    QImage picture() const { return preview()->picture()->picture(); }
};

// Compares with opaque white, so a transparent pixel counts as drawn. An image without pixels
// counts as white, so compare the size as well where that matters.
bool allWhite(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

void TestConsolePreview::toggleWidensAndNarrowsInPlace() {
    Program p;
    frmCtl *console = p.sim->console();
    console->move(200, 300);
    QPushButton *toggle = p.preview()->toggle();
    QCOMPARE(toggle->text(), QStringLiteral(">>"));
    QCOMPARE(toggle->toolTip(), QStringLiteral("整理券プレビューを開きます"));
    QCOMPARE(console->width(), 353);
    // Closed, the picture still has its place but lies outside the console's visible area; opening
    // the preview widens the window over it and leaves the top left corner where it was.
    QVERIFY(!console->rect().contains(p.preview()->picture()->geometry()));

    p.click(QStringLiteral("Check4"));
    QCOMPARE(toggle->text(), QStringLiteral("<<"));
    QCOMPARE(toggle->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // 600 outer less the console's two 3-pixel borders.
    QCOMPARE(console->width(), 594);
    QCOMPARE(console->height(), frmCtl::ClientHeight);
    QCOMPARE(console->pos(), QPoint(200, 300));
    QVERIFY(console->rect().contains(p.preview()->picture()->geometry()));
    QVERIFY(console->rect().contains(p.preview()->companies()->geometry()));

    p.click(QStringLiteral("Check4"));
    QCOMPARE(toggle->text(), QStringLiteral(">>"));
    QCOMPARE(console->width(), 353);
    QCOMPARE(console->pos(), QPoint(200, 300));

    // At the screen's right edge the wide window goes left as far as it must,
    // and back when it narrows.
    const QRect screen = console->screen()->availableGeometry();
    // 359 is the closed outer width, 353 plus two 3-pixel borders. right() is the last column
    // inside the screen, hence the + 1: on a screen with columns 0 to 1919 the console starts at
    // 1561 and just touches the edge.
    const QPoint corner(screen.right() + 1 - 359, 300);
    console->move(corner);
    p.click(QStringLiteral("Check4"));
    QCOMPARE(console->frameGeometry().right(), screen.right());
    QCOMPARE(console->pos().y(), 300);
    p.click(QStringLiteral("Check4"));
    // Asks for the exact starting point, so the shift made on opening must be undone in full.
    QCOMPARE(console->pos(), corner);

    // Restoring a saved open state opens it the same way.
    p.preview()->setPreviewOpen(true);
    QCOMPARE(console->width(), 594);
    QCOMPARE(toggle->text(), QStringLiteral("<<"));
}

void TestConsolePreview::scrollBarEnds_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("toLeft");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("startWait");
    // The bars run backwards: the right end is the low value and the left end the high one. The
    // speed and startWait columns give both of the strip's settings, so each row also shows that
    // moving one bar leaves the other's setting at its start, speed 1 or wait 0.
    QTest::newRow("speed right") << 0 << false << 1 << 1 << 0;
    QTest::newRow("speed left") << 0 << true << 2000 << 2000 << 0;
    QTest::newRow("interval right") << 1 << false << 0 << 1 << 0;
    QTest::newRow("interval left") << 1 << true << 3000 << 1 << 3000;
}

void TestConsolePreview::scrollBarEnds() {
    QFETCH(int, bar);
    QFETCH(bool, toLeft);
    QFETCH(int, value);
    QFETCH(int, speed);
    QFETCH(int, startWait);
    Program p;
    // 594 is the open width, set here without the toggle. The window is shown so that the bar is
    // visible when the mouse events arrive.
    p.sim->console()->resize(594, frmCtl::ClientHeight);
    p.sim->console()->show();
    ConsolePreview *preview = p.preview();
    QScrollBar *scroll = preview->scrollBar(bar);
    ChimeiCtl_DX *strip = p.sim->panel()->ChimeiCtl();
    QCOMPARE(preview->scrollValue(0), 1);
    QCOMPARE(preview->scrollValue(1), 0);
    QCOMPARE(preview->scrollDisplay(0)->text(), QStringLiteral("1"));
    QCOMPARE(preview->scrollDisplay(1)->text(), QStringLiteral("0"));
    // 500 lies inside both ranges, 1 to 2000 and 0 to 3000, so either end takes a real drag to
    // reach.
    preview->setScrollValue(bar, 500);
    // Drag the handle past the end.
    QStyleOptionSlider opt;
    // QScrollBar's own initStyleOption is protected, so the option is filled by hand to ask the
    // style where the handle is. upsideDown must match the inverted appearance, or the style would
    // report the mirrored position and the press would miss the handle.
    opt.initFrom(scroll);
    opt.orientation = Qt::Horizontal;
    opt.minimum = scroll->minimum();
    opt.maximum = scroll->maximum();
    opt.sliderPosition = opt.sliderValue = scroll->value();
    opt.pageStep = scroll->pageStep();
    opt.singleStep = scroll->singleStep();
    opt.upsideDown = scroll->invertedAppearance();
    const QPoint handle =
        scroll->style()
            ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, scroll)
            .center();
    // 40 pixels outside the bar, at the handle's own height, so the value must stop at its limit
    // and not at a position near it.
    const QPoint beyond(toLeft ? -40 : scroll->width() + 40, handle.y());
    QTest::mousePress(scroll, Qt::LeftButton, {}, handle);
    QTest::mouseMove(scroll, (handle + beyond) / 2);
    QTest::mouseMove(scroll, beyond);
    QTest::mouseRelease(scroll, Qt::LeftButton, {}, beyond);
    // One drag has to reach the preview's value, the text that displays it, the strip on the panel
    // and the bar itself.
    QCOMPARE(preview->scrollValue(bar), value);
    QCOMPARE(preview->scrollDisplay(bar)->text(), QString::number(value));
    QCOMPARE(int(strip->Speed()), speed);
    QCOMPARE(int(strip->ScrollStartWait()), startWait);
    QCOMPARE(scroll->value(), value); // what the settings file keeps
    // The left arrow and the trough left of the handle move towards the
    // high end, the right ones towards the low end.
    preview->setScrollValue(bar, 100);
    QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(3, scroll->height() / 2));
    QCOMPARE(preview->scrollValue(bar), 101);
    QTest::mouseClick(scroll, Qt::LeftButton, {},
                      QPoint(scroll->width() - 3, scroll->height() / 2));
    QCOMPARE(preview->scrollValue(bar), 100);
    QTest::mouseClick(scroll, Qt::LeftButton, {}, QPoint(14, scroll->height() / 2));
    QCOMPARE(preview->scrollValue(bar), 100 + scroll->pageStep());
}

void TestConsolePreview::versionBox() {
    Program p;
    RecordingDialogs &dialogs = p.dialogs;
    dialogs.panel = p.sim->panel();
    p.click(QStringLiteral("Command8"));
    QCOMPARE(dialogs.messages.size(), 1);
    const QStringList lines = dialogs.messages.first().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 6); // five lines, each ended by CR LF
    QCOMPARE(lines[0], QStringLiteral("機種：MT-12"));
    // The project's version as the build names it, the same as --version's.
    QCOMPARE(lines[1], QStringLiteral("バージョン：" MT_PROJECT_VERSION));
    QCOMPARE(lines[2], QString());
    QVERIFY(!lines[3].isEmpty() && !lines[4].isEmpty());
    QCOMPARE(lines[5], QString());
    // The panel was disabled while message() ran and is enabled again once the click has returned.
    QVERIFY(!dialogs.panelEnabledDuring);
    QVERIFY(p.sim->panel()->isEnabled());
}

void TestConsolePreview::copyPutsThePictureOnTheClipboard() {
    Program p;
    PreviewPicture *picture = p.preview()->picture();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The empty text checked further down then proves that copying replaced what was there, rather
    // than adding an image to it.
    clipboard->setText(QStringLiteral("before"));

    // Only the right button opens the menu.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!p.preview()->menu()->isVisible());
    // Sends a press without a release, so the menu has to open on the press itself.
    QTest::mousePress(picture, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(p.preview()->menu()->isVisible());
    QAction *copy = p.preview()->menu()->findChild<QAction *>(QStringLiteral("MnuHideCopy"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("コピー(&C)"));
    copy->trigger();
    // trigger() runs the action without closing the popup, so the menu is hidden by hand.
    p.preview()->menu()->hide();
    // Nothing drawn yet: the blank white picture.
    const QImage blank = clipboard->image();
    QCOMPARE(blank.size(), QSize(220, 93));
    QVERIFY(allWhite(blank));
    QVERIFY(clipboard->text().isEmpty());

    p.usePlugin(samplePlugin(QStringLiteral("plain.4SP")));
    p.reset();
    copy->trigger();
    // QImage comparison takes the format into account and the clipboard may return another one, so
    // the image is converted first.
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), p.picture());
    QVERIFY(!allWhite(clipboard->image()));
}

void TestConsolePreview::ticketOfEachStop() {
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
    Program p;
    p.usePlugin(samplePlugin(QStringLiteral("barcode.4SP")));
    p.reset();
    // A prompt raised during the reset would explain an unreadable ticket, so its text is reported
    // before any decoding.
    QVERIFY2(p.prompts.texts.isEmpty(), qPrintable(p.prompts.texts.join(QLatin1Char('|'))));
    // The A at either end is Codabar's start and stop character. The last digit before the closing
    // A follows the stop's ticket number, 1 right after the reset.
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("Codabar:A0050001A")});
    p.click(QStringLiteral("Command2_1"));
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("Codabar:A0050002A")});
    p.click(QStringLiteral("Command2_1"));
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("Codabar:A0050003A")});
    // Steps back from the third stop to the second, so the ticket has to follow the current stop
    // and not the number of clicks.
    p.click(QStringLiteral("Command2_0"));
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("Codabar:A0050002A")});
}

void TestConsolePreview::previewOffStaysWhite() {
    Program p;
    p.usePlugin(samplePlugin(QStringLiteral("plain.4SP")));
    p.reset();
    // Makes sure that something was drawn, so that the white picture after the next step shows it
    // was cleared.
    QVERIFY(!allWhite(p.picture()));
    p.sim->options().UseTicketPreview = 0;
    p.click(QStringLiteral("Command2_1"));
    QVERIFY(allWhite(p.picture()));
    // A plug-in path that names no plug-in draws nothing either.
    p.usePlugin(p.dir.filePath(QStringLiteral("5.hy3")));
    p.click(QStringLiteral("Command2_1"));
    QVERIFY(allWhite(p.picture()));
}

void TestConsolePreview::okRedrawsTheTicket() {
    Program p;
    // Before any reset, OK draws no ticket.
    auto chooseAndOk = [&p] {
        QTimer::singleShot(0, p.sim->optionsDialog(), [&p] {
            p.usePlugin(samplePlugin(QStringLiteral("barcode.4SP")));
            auto *ok = p.sim->optionsDialog()->findChild<QPushButton *>(QStringLiteral("Command4"));
            QVERIFY(ok);
            ok->click();
        });
        p.click(QStringLiteral("Command4"));
    };
    chooseAndOk();
    QVERIFY(allWhite(p.picture()));
    // The first OK left the preview on, so it is switched off to keep the picture white while the
    // route moves to its second stop.
    p.sim->options().UseTicketPreview = 0;
    p.reset();
    p.click(QStringLiteral("Command2_1"));
    QVERIFY(allWhite(p.picture()));
    // The plug-in chosen and OK: the current stop's ticket at once.
    chooseAndOk();
    // Ticket 2, from one step after the reset. No stop button is pressed after OK, so the drawing
    // has to come from OK itself.
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("Codabar:A0050002A")});
}

void TestConsolePreview::valuesThePluginReceives_data() {
    // company is an index into the list, while the last field of the expected text is that index
    // plus one: -1, nothing chosen, gives 0, and index 2 gives 3.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("atReset");
    QTest::addColumn<QString>("afterMidnight");
    // Reset at 2026-12-20 23:59:50, step at 2026-12-21 00:00:05.
    QTest::newRow("print date") << int(TicketDateMode::PrintDate) << -1
                                << "12-20-2026|23:59:50|5|1|1|0"
                                << "12-21-2026|00:00:05|5|2|2|0";
    // The date stays on the day of the reset while the time moves on past midnight.
    QTest::newRow("route-set date")
        << int(TicketDateMode::RouteSetDate) << 0 << "12-20-2026|23:59:50|5|1|1|1"
        << "12-20-2026|00:00:05|5|2|2|1";
    // The fixed date comes through as it was entered, slashes included, where the clock dates are
    // month-day-year with dashes. The time still follows the clock.
    QTest::newRow("fixed date") << int(TicketDateMode::FixedDate) << 2
                                << "2008/03/05|23:59:50|5|1|1|3"
                                << "2008/03/05|00:00:05|5|2|2|3";
}

void TestConsolePreview::valuesThePluginReceives() {
    if (!haveDecoder())
        QSKIP("zbarimg is not installed (scripts/packages.txt lists zbar-tools)");
    QFETCH(int, mode);
    QFETCH(int, company);
    QFETCH(QString, atReset);
    QFETCH(QString, afterMidnight);
    Program p;
    // A plug-in that writes what it is given into a QR code.
    const QString plugin =
        write(p.dir, QStringLiteral("values.4SP"),
              minimal(R"("previewWidth": 220, "previewHeight": 93, "companySwitch": 3)",
                      R"("companies": ["A", "B", "C"], "elements": [{"type": "barcode",
                      "symbology": "QR", "x": 70, "y": 4, "module": 3,
                      "data": "{date}|{time}|{route}|{ticket}|{order}|{companyNumber}"}])"));
    p.usePlugin(plugin);
    p.sim->options().TicketDate = static_cast<TicketDateMode>(mode);
    p.sim->options().TicketFixedDate = QStringLiteral("2008/03/05");
    QComboBox *companies = p.preview()->companies();
    // The items go in before the index is set, because an index needs an entry to point to. Qt
    // selects the first item added to an empty box, so the -1 row has to clear that choice
    // explicitly.
    companies->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    companies->setCurrentIndex(company);
    QCOMPARE(p.preview()->companyIndex(), company);
    p.reset();
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("QR-Code:") + atReset});
    // Moves the clock 15 seconds on, between the reset and the step, so the second ticket is drawn
    // on the next day.
    p.clock.set(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 5)));
    p.click(QStringLiteral("Command2_1"));
    QCOMPARE(decode(p.picture()), QStringList{QStringLiteral("QR-Code:") + afterMidnight});
}

QTEST_MAIN(TestConsolePreview)
#include "tst_consolepreview.moc"
