/*
 * Checks that choosing a backlight state updates two things on the panel: the picture, and the
 * colour of the ticket number labels. Most tests build a Fixture, change its options, press a
 * button or call Option4_Click, then read the board and the recorded prompts. Three tests call the
 * picture loader, the error text builder and the file check directly. The last one starts a whole
 * Simulator and looks at the same widgets through it. A recurring rule is that the colour follows
 * the chosen state even when the picture cannot be changed.
 */
#include "app/Simulator.h"
#include "base/ApiLib.h"
#include "base/AppError.h"
#include "console/BacklightGroup.h"
#include "console/frmCtl.h"
#include "model/Options.h"
#include "panel/Form1.h"
#include "reslib/Prompts.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for message boxes: each call is stored as "title|text", so a test can check the
// wording, or that nothing was shown, without a dialog waiting for input.
class RecordingPrompts : public Prompts {
public:
    QStringList shown;
    void inform(QWidget *, const QString &title, const QString &text, Icon) override {
        shown << title + QLatin1Char('|') + text;
    }
};

// The group is bound to pointers to the board, options and prompts beside it. Members are
// destroyed in reverse order, so declaring the group last means those objects outlive it.
struct Fixture {
    QTemporaryDir dir;
    RecordingPrompts prompts;
    Options options = Options::defaults(QDate(2026, 1, 1));
    Form1 board;
    BacklightGroup group;

    Fixture() {
        board.installBuiltInPicture();
        group.bind(&board, &options, &prompts);
        // Indexed by state: 0 is OFF, 1 is ON1, 2 is ON2. The three values differ, so a colour
        // check also tells which state was applied.
        options.TicketNumberColors = {RGB(255, 255, 255), RGB(192, 255, 192), RGB(10, 20, 30)};
    }
    // QImage::save picks the format from the suffix of the name, so "on1.bmp" and "off.png" give
    // really different file types.
    QString picture(const QString &name, QSize size, QColor colour) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }
    // The suffix may claim a picture but the content is plain text. The local QFile closes on
    // return, so the text is on disk before the path is used.
    QString textFile(const QString &name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("not a picture\r\n");
        return f.fileName();
    }
    // Also switches the whole panel to Individual, so a test that wants Auto must set it after
    // this call.
    void userPanel(int state, const QString &path) {
        options.PanelAssign = PanelAssignMode::Individual;
        options.PanelSources[static_cast<size_t>(state)] = PanelSource::User;
        options.PanelImagePaths[static_cast<size_t>(state)] = path;
    }
};

// Title part of a recorded prompt, including the separator that RecordingPrompts puts in.
const QString kErrorTitle = QStringLiteral("エラー|");

} // namespace

// Qt Test runs the private slots in order of declaration. errorTexts_data is not a test itself; it
// supplies the rows for errorTexts.
class TestBacklight : public QObject {
    Q_OBJECT
private slots:
    void buttons();
    void autoAlwaysShowsTheBuiltInPicture();
    void userPictures();
    void deletedUserFileKeepsThePicture();
    void notAPicture();
    void offAfterOn2WhenOffFails();
    void loadErrors();
    void errorTexts_data();
    void errorTexts();
    void fileExists();
    void startUp();
};

void TestBacklight::buttons() {
    Fixture f;
    QCOMPARE(f.group.title(), QStringLiteral("バックライト"));
    const char *captions[] = {"OFF", "ON1", "ON2"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.group.Option4(i)->objectName(), QStringLiteral("Option4_%1").arg(i));
        QCOMPARE(f.group.Option4(i)->text(), QLatin1String(captions[i]));
        QCOMPARE(f.group.Option4(i)->isChecked(), i == 0);
    }
    QCOMPARE(f.group.Option4(1)->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(f.group.Option4(2)->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    QCOMPARE(f.group.state(), qint16(0));
    // A real mouse click covers the link from button to handler, which the tests calling
    // Option4_Click directly bypass.
    QTest::mouseClick(f.group.Option4(1), Qt::LeftButton);
    QCOMPARE(f.group.state(), qint16(1));
    QVERIFY(!f.group.Option4(0)->isChecked());
    QCOMPARE(f.board.ticketNumberColor(), RGB(192, 255, 192));
    QCOMPARE(f.board.lblSeiriNum(12)->palette().color(QPalette::WindowText), QColor(192, 255, 192));
    QTest::mouseClick(f.group.Option4(2), Qt::LeftButton);
    QCOMPARE(f.group.state(), qint16(2));
    QCOMPARE(f.board.lblSeiriNum(1)->palette().color(QPalette::WindowText), QColor(10, 20, 30));
}

void TestBacklight::autoAlwaysShowsTheBuiltInPicture() {
    Fixture f;
    f.userPanel(1, f.picture(QStringLiteral("on1.bmp"), QSize(10, 10), Qt::red));
    // State 1 still has a user picture on record; Auto has to win over it.
    f.options.PanelAssign = PanelAssignMode::Auto;
    for (const qint16 state : {qint16(1), qint16(2), qint16(0)}) {
        f.group.Option4_Click(state);
        QCOMPARE(f.board.Picture().kind, PanelPicture::Kind::BuiltIn);
        QCOMPARE(f.board.ticketNumberColor(), f.options.TicketNumberColors[size_t(state)]);
    }
    QVERIFY(f.prompts.shown.isEmpty());
}

void TestBacklight::userPictures() {
    Fixture f;
    // Each picture has its own size, so the size alone shows which file was loaded.
    f.userPanel(1, f.picture(QStringLiteral("on1.bmp"), QSize(30, 20), Qt::red));
    f.userPanel(2, f.picture(QStringLiteral("on2.jpg"), QSize(40, 10), Qt::blue));
    f.group.Option4_Click(1);
    QCOMPARE(f.board.Picture().kind, PanelPicture::Kind::Image);
    QCOMPARE(f.board.Picture().image.size(), QSize(30, 20));
    // An exact pixel is compared only for the BMP, since JPEG is lossy and may shift colours
    // slightly.
    QCOMPARE(QColor(f.board.surface().pixel(5, 5)), QColor(Qt::red));
    f.group.Option4_Click(2);
    QCOMPARE(f.board.Picture().image.size(), QSize(40, 10));
    // A GIF, written by hand: Qt reads but does not write the format.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    QFile g(f.dir.filePath(QStringLiteral("off.gif")));
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(reinterpret_cast<const char *>(gif), sizeof gif);
    // Closing flushes the bytes, so the click below reads a complete file.
    g.close();
    f.userPanel(0, g.fileName());
    f.group.Option4_Click(0);
    QCOMPARE(f.board.Picture().image.size(), QSize(1, 1));
    QVERIFY(f.prompts.shown.isEmpty());
    // ON1 set back to the built-in picture while the others stay the user's.
    f.options.PanelSources[1] = PanelSource::BuiltIn;
    f.group.Option4_Click(1);
    QCOMPARE(f.board.Picture().kind, PanelPicture::Kind::BuiltIn);
}

void TestBacklight::deletedUserFileKeepsThePicture() {
    Fixture f;
    const QString on1 = f.picture(QStringLiteral("on1.bmp"), QSize(30, 20), Qt::red);
    const QString off = f.picture(QStringLiteral("off.png"), QSize(50, 20), Qt::green);
    f.userPanel(0, off);
    f.userPanel(1, on1);
    f.group.Option4_Click(0);
    // A copy taken before the file goes away, for comparison after each later click.
    const PanelPicture before = f.board.Picture();
    QCOMPARE(before.image.size(), QSize(50, 20));
    QVERIFY(QFile::remove(on1));
    f.group.Option4_Click(1);
    QVERIFY(f.board.Picture() == before);
    // The colour has moved on to state 1 although the picture still belongs to state 0.
    QCOMPARE(f.board.ticketNumberColor(), RGB(192, 255, 192));
    QVERIFY(f.prompts.shown.isEmpty());
    // An empty path or a folder is no file either.
    f.options.PanelImagePaths[1] = QString();
    f.group.Option4_Click(1);
    f.options.PanelImagePaths[1] = f.dir.path();
    f.group.Option4_Click(1);
    QVERIFY(f.board.Picture() == before);
    QVERIFY(f.prompts.shown.isEmpty());
}

void TestBacklight::notAPicture() {
    Fixture f;
    f.userPanel(1, f.textFile(QStringLiteral("fake.bmp")));
    f.group.Option4_Click(1);
    // Comparing the whole list also proves that exactly one prompt appeared.
    QCOMPARE(
        f.prompts.shown,
        QStringList{kErrorTitle +
                    QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                                   "　指定した画像の内容が不正です。この部分では扱えません。")});
    // The failed load leaves the picture that the Fixture installed.
    QCOMPARE(f.board.Picture().kind, PanelPicture::Kind::BuiltIn);
    QCOMPARE(f.board.ticketNumberColor(), RGB(192, 255, 192));
}

void TestBacklight::offAfterOn2WhenOffFails() {
    Fixture f;
    f.userPanel(2, f.picture(QStringLiteral("on2.bmp"), QSize(30, 20), Qt::blue));
    f.userPanel(0, f.textFile(QStringLiteral("off.jpg")));
    f.group.Option4_Click(2);
    QCOMPARE(f.board.ticketNumberColor(), RGB(10, 20, 30));
    const PanelPicture on2 = f.board.Picture();
    f.group.Option4_Click(0);
    QCOMPARE(f.prompts.shown.size(), 1);
    QVERIFY(f.prompts.shown[0].contains(QStringLiteral("エラーコード：481")));
    // Picture and colour now belong to different states: the image is still that of ON2, while the
    // labels have the white of OFF.
    QVERIFY(f.board.Picture() == on2);
    QCOMPARE(f.board.ticketNumberColor(), RGB(255, 255, 255));
    QCOMPARE(f.board.lblSeiriNum(6)->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestBacklight::loadErrors() {
    QTemporaryDir dir;
    // Turns the outcome of a load into a number: the one carried by the AppError, or 0 when
    // nothing is thrown. Any other exception type would escape and fail the test.
    auto numberOf = [](const QString &path) {
        try {
            loadPanelPicture(path);
        } catch (const AppError &e) {
            return e.number();
        }
        return 0;
    };
    // The loader reports a missing file as 53, whereas a button click on a missing file stays
    // silent. A missing folder on the way gives 76, and a path that is itself a folder gives 75.
    QCOMPARE(numberOf(dir.filePath(QStringLiteral("none.bmp"))), 53);
    QCOMPARE(numberOf(dir.filePath(QStringLiteral("no/such/folder.bmp"))), 76);
    QCOMPARE(numberOf(dir.path()), 75);
    QFile empty(dir.filePath(QStringLiteral("empty.gif")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The file exists and opens but holds no data, so it counts as bad content, not as a path
    // error.
    QCOMPARE(numberOf(empty.fileName()), 481);
    // A picture the readers cannot hold: header of a bitmap of 60000 x 60000.
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString big = dir.filePath(QStringLiteral("big.bmp"));
    QVERIFY(small.save(big));
    QFile b(big);
    QVERIFY(b.open(QIODevice::ReadWrite));
    // In a BMP the width is at byte 18, after the 14-byte file header and the 4-byte size field,
    // and the height follows it. Only these two fields change; the pixel data remains that of a 2
    // x 2 image.
    b.seek(18);
    const qint32 side = 60000;
    b.write(reinterpret_cast<const char *>(&side), 4);
    b.write(reinterpret_cast<const char *>(&side), 4);
    b.close();
    const int n = numberOf(big);
    // Either number is accepted, so the test does not depend on how the oversized image is turned
    // down.
    QVERIFY2(n == 7 || n == 481, qPrintable(QString::number(n)));
    QFile locked(dir.filePath(QStringLiteral("locked.bmp")));
    QVERIFY(small.save(locked.fileName()));
    locked.setPermissions(QFileDevice::Permissions());
    // Clearing the permissions does not stop every account, for example a superuser, from reading.
    // The check runs only if the file really cannot be opened.
    if (!locked.open(QIODevice::ReadOnly))
        QCOMPARE(numberOf(locked.fileName()), 75);
}

// Numbers fall into groups that share one explanation, which is appended directly after the
// number.
void TestBacklight::errorTexts_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tail");
    const QString internal = QStringLiteral(
        "　内部的なエラーです。ルカナへ報告してください。エラー場所：frmCtl.Option4_Click()");
    const QString path =
        QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    for (int n : {7, 28, 51})
        QTest::addRow("%d", n) << n << internal;
    for (int n : {53, 75, 76})
        QTest::addRow("%d", n) << n << path;
    for (int n : {57, 68})
        QTest::addRow("%d", n) << n << device;
    QTest::newRow("481") << 481
                         << QStringLiteral(
                                "　指定した画像の内容が不正です。この部分では扱えません。");
    // A number outside the groups gets no explanation: for 6 the text ends right after the code.
    QTest::newRow("other") << 6 << QString();
}

void TestBacklight::errorTexts() {
    QFETCH(int, number);
    QFETCH(QString, tail);
    QCOMPARE(backlightErrorText(number),
             QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number) + tail);
}

void TestBacklight::fileExists() {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.bmp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(FileExists(file.fileName()));
    QString windowsStyle = file.fileName();
    // Paths with backslashes must be found too, also on systems where a backslash is not a
    // separator.
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QVERIFY(FileExists(windowsStyle));
    // A folder and an empty path do not count as files, which matches the silent clicks in
    // deletedUserFileKeepsThePicture.
    QVERIFY(!FileExists(dir.path()));
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FileExists(dir.filePath(QStringLiteral("b.bmp"))));
}

void TestBacklight::startUp() {
    // Declared before the simulator, which holds a pointer to it through the services, so it is
    // destroyed later.
    RecordingPrompts prompts;
    SimulatorServices services;
    services.prompts = &prompts;
    services.modelNumber = QStringLiteral("MT-12");
    // Does nothing, so a request to end the program cannot stop the test run.
    services.endProgram = [] {};
    Simulator sim(services);
    sim.start();
    Form1 *board = sim.panel();
    QCOMPARE(board->Picture().kind, PanelPicture::Kind::BuiltIn);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(board->imgRes(i).kind, PanelPicture::Kind::BuiltIn);
    // The labels are numbered from 1 to 12, not from 0.
    for (int k = 1; k <= 12; ++k) {
        QVERIFY(board->lblSeiriNum(k)->isVisible());
        QCOMPARE(board->lblSeiriNum(k)->text(), seirikenNumberText(k, false));
        QCOMPARE(board->lblSeiriNum(k)->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    BacklightGroup *group = sim.backlight();
    QVERIFY(group);
    QCOMPARE(group->parentWidget(), sim.console());
    QVERIFY(group->Option4(0)->isChecked());
    QTest::mouseClick(group->Option4(1), Qt::LeftButton);
    // No colours are set in this test, so both the white above and this green come from the
    // simulator's own starting options.
    QCOMPARE(board->lblSeiriNum(3)->palette().color(QPalette::WindowText), QColor(192, 255, 192));
    QVERIFY(prompts.shown.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBacklight)
#include "tst_backlight.moc"
