// The options dialog in the whole program: its pages and bindings, the
// enabling rules, the scripted pickers, and OK applying the options to the
// board.
#include "DialogDriver.h"
#include "RouteFixture.h"

#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/BacklightGroup.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "display/mdl418_000.h"
#include "options/OptionLook.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "reslib/Pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Answers the picker calls without showing a dialog. A test sets the answer first and then clicks
// the button; the calls are logged as text in the order they came. An empty folder or file stands
// for a cancelled dialog.
class ScriptedPickers : public Pickers {
public:
    QStringList calls;
    QString folder, file;
    // Not 0 means the colour was accepted, 0 that the dialog was cancelled.
    qint32 colourAnswer = 1;
    Colour colour = 0;
    // The colour the caller passed in, saved before the answer overwrites it.
    Colour offered = 0;
    QString Zk3FolderDlg(QWidget *, const QString &title) override {
        calls << QStringLiteral("folder|") + title;
        return folder;
    }
    QString Zk3FileDlg(QWidget *, qint32 flags, const QString &filter, const QString &initial,
                       const QString &title) override {
        // The filter holds NUL characters between its parts, which would be hard to compare and
        // print. Each becomes the digit 0, so "*.wav" and its NUL are logged as "*.wav0", and the
        // two NULs at the end as "00".
        calls << QStringLiteral("file|%1|%2|%3|").arg(flags).arg(initial, title) +
                     QString(filter).replace(QChar(u'\0'), QLatin1Char('0'));
        return file;
    }
    qint32 Zk3ChooseColor(QWidget *, Colour &c, CustomColourTable &custom) override {
        calls << QStringLiteral("colour");
        offered = c;
        custom[0] = RGB(1, 2, 3); // a custom colour defined in the dialog
        c = colour;               // written even when cancelled: only the answer counts
        return colourAnswer;
    }
    void openFolder(QWidget *, const QString &f) override { calls << QStringLiteral("open|") + f; }
};

// The whole program with scripted services, built afresh by each test. The pickers are declared
// before sim because the simulator is given a pointer to them: members are destroyed in reverse
// order, so the simulator goes first.
struct Program : RecordedServices, DialogDriver {
    ScriptedPickers pickers;
    std::unique_ptr<Simulator> sim;

    // The pickers have to be in the services before the simulator is constructed. After start()
    // the board is up and already carries the default options, although the dialog has not been
    // shown.
    Program() {
        SimulatorServices s = services(QStringLiteral("X"));
        s.pickers = &pickers;
        sim = std::make_unique<Simulator>(s);
        sim->start();
    }
    frmOption *dialog() const { return sim->optionsDialog(); }
    QWidget *driven() const override { return dialog(); }
    Options &options() const { return sim->options(); }
    Form1 *board() const { return sim->panel(); }
    // Shows the dialog as the console does, without waiting for it.
    frmOption *open() const {
        dialog()->show();
        return dialog();
    }
    void ok() const { click(QStringLiteral("Command4")); }
};

// Counts exact matches only. Pixels blended at the edge of a shape match neither colour, so tests
// compare the count with a lower limit and not with an exact figure.
int pixelsOf(const QImage &image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) == colour;
    return n;
}

} // namespace

// Controls are looked up by object name, and the number at the end of a name is the index within
// its group. A control can be clicked only while its page is in front, so most tests first click
// an Option1 button, 0 to 5, to bring the page there.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void windowAndPageButtons();
    void pagesAreMadeOnFirstShow();
    void defaultsWithNoSettings();
    void pageSwitchingIsRemembered();
    void enablingRules_data();
    void enablingRules();
    void enablingRulesFollowAppliedSettings();
    void panelAssignShowsTheImageGroups();
    void editsReachTheModelAtOnce();
    void folderPicker();
    void fileAndPicturePickers();
    void colourPicker();
    void cancelledColourDialog();
    void digitPreviewFollowsTheDigitColours();
    void openFolderButtons();
    void startUpShowsTheDefaultsOnTheBoard();
    void setPropOrderAndValues();
    void okLightsTheCellsInTheNewColour();
    void hiddenLabelsKeepCurrentTexts();
    void on2LabelColour();
    void userPanelShowsAfterOk();
    void typedFolderIsWhatTheNextResetReads();
    void okFromTheConsoleReenablesAndRedraws();
    void closeRequestIsOk();
    void previewPageHooks();
    void keyboardReachesPagesAndOk();
    void minimisedComesStraightBack();
    void pressedSubPageButtonLooksPressed();
};

// The window's fixed look: equal minimum and maximum sizes keep the user from resizing it, and of
// the title bar buttons only the close box is asked for.
void TestOptions::windowAndPageButtons() {
    Program p;
    frmOption *d = p.open();
    QCOMPARE(d->windowTitle(), QStringLiteral("オプション"));
    QCOMPARE(d->size(), QSize(638, 374));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QCOMPARE(d->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
    // A close box (taken as OK) is what keeps a window manager from adding
    // the others.
    QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(d->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(p.find<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("OK"));
    // The wide blanks inside some captions are part of the text and are compared too.
    const char16_t *captions[] = {u"運賃データと　放送用データ",
                                  u"パネルと整理券番号表示",
                                  u"デジタル部品と情報用数字",
                                  u"停名の設定",
                                  u"サウンド",
                                  u"　　整理券　　　プレビュー"};
    for (int i = 0; i < 6; ++i) {
        auto *b = p.find<QPushButton>(QStringLiteral("Option1_%1").arg(i));
        QVERIFY(b);
        QCOMPARE(b->text(), QString::fromUtf16(captions[i]));
        QCOMPARE(b->isChecked(), i == 0);
        // All six pages lie on the same rectangle, so a page left visible by mistake would cover
        // or show through another.
        QCOMPARE(d->page(i)->geometry(), d->page(0)->geometry());
    }
    QCOMPARE(qobject_cast<QGroupBox *>(d->page(4))->title(),
             QStringLiteral("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"));
    // No cancel anywhere.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        QVERIFY(b->text() != QStringLiteral("キャンセル"));
}

// The pages are built when the dialog is first shown, not in its constructor. Until then their
// controls do not exist, and a lookup by name finds nothing.
void TestOptions::pagesAreMadeOnFirstShow() {
    Program p;
    frmOption *d = p.dialog();
    QVERIFY(!d->pagesBuilt());
    QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("Text2_0")));
    // The spy has to be connected before the dialog is opened, or it would miss the one signal.
    QSignalSpy created(d, &frmOption::pagesCreated);
    p.open();
    QVERIFY(d->pagesBuilt());
    QCOMPARE(created.size(), 1);
    // Closing and showing again must reuse the pages; a second build would make a second set of
    // controls with the same names.
    p.ok();
    p.open();
    QCOMPARE(created.size(), 1);
}

void TestOptions::defaultsWithNoSettings() {
    Program p;
    p.open();
    auto *style = p.find<QComboBox>(QStringLiteral("Combo2"));
    QCOMPARE(style->count(), 12);
    QCOMPARE(style->currentIndex(), 0);
    QCOMPARE(style->currentText(), QStringLiteral("1,2,3... 12 （既定の表示）"));
    QCOMPARE(style->itemText(1), QStringLiteral("0,1,2... 11"));
    // These lists start with nothing selected, index -1 and no text. That is a value of its own:
    // the font modes reach the strip as -1 at start-up.
    for (const char *name : {"Combo3", "Combo5", "Combo6"}) {
        QCOMPARE(p.find<QComboBox>(QLatin1String(name))->currentIndex(), -1);
        QCOMPARE(p.find<QComboBox>(QLatin1String(name))->currentText(), QString());
    }
    QCOMPARE(p.find<QComboBox>(QStringLiteral("Combo3"))->count(), 5);
    QCOMPARE(p.find<QComboBox>(QStringLiteral("Combo6"))->itemText(1),
             QStringLiteral("「次は」を表示（「は」が小さい）"));
    // The lists choose a position counted from 1. Combo4_4 has 150 entries because it chooses a
    // data column, the others 12. All are disabled because the boxes that switch them on start
    // clear.
    for (int i = 0; i < 5; ++i) {
        auto *list = p.find<QComboBox>(QStringLiteral("Combo4_%1").arg(i));
        QCOMPARE(list->count(), i == 4 ? 150 : 12);
        QCOMPARE(list->currentText(), QStringLiteral("1"));
        QVERIFY(!list->isEnabled());
    }
    QVERIFY(!p.find<QCheckBox>(QStringLiteral("Check3_4"))->isEnabled());
    // The index counts from 0 and the text from 1, so index 149 reads "150".
    QCOMPARE(p.find<QComboBox>(QStringLiteral("Combo1"))->itemText(149), QStringLiteral("150"));
    QVERIFY(p.find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    QVERIFY(p.find<QRadioButton>(QStringLiteral("Option3_0"))->isChecked());
    QVERIFY(p.find<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    QVERIFY(
        p.find<QRadioButton>(QStringLiteral("Option6_1"))->isChecked()); // forward: asynchronous
    QVERIFY(p.find<QRadioButton>(QStringLiteral("Option7_0"))
                ->isChecked()); // announcements: synchronous
    QCOMPARE(p.find<ColourButton>(QStringLiteral("Command5_0"))->colour(), RGB(255, 255, 255));
    QCOMPARE(p.find<ColourButton>(QStringLiteral("Command8_2"))->colour(), RGB(248, 210, 114));
    QCOMPARE(p.find<ColourButton>(QStringLiteral("Command9_1"))->colour(), RGB(255, 255, 0));
    QCOMPARE(p.options().TicketFixedDate, QStringLiteral("2026/12/20"));
    // The colour buttons are drawn with the colour they hold.
    ColourButton *lit = p.find<ColourButton>(QStringLiteral("Command8_2"));
    // The middle of the button is sampled, away from its border, so the pixel is the held colour
    // itself.
    const QImage face = lit->grab().toImage();
    QCOMPARE(QColor(face.pixel(face.width() / 2, face.height() / 2)), QColor(248, 210, 114));
}

void TestOptions::pageSwitchingIsRemembered() {
    Program p;
    frmOption *d = p.open();
    QVERIFY(d->page(0)->isVisible());
    p.click(QStringLiteral("Option1_3"));
    QVERIFY(d->page(3)->isVisible());
    QVERIFY(!d->page(0)->isVisible());
    QVERIFY(p.find<QPushButton>(QStringLiteral("Option1_3"))->isChecked());
    QVERIFY(!p.find<QPushButton>(QStringLiteral("Option1_0"))->isChecked());
    // The sound page has two sub-pages that share its space, and starts with the step sounds,
    // Option5_1, in front.
    p.click(QStringLiteral("Option1_4"));
    QVERIFY(p.find<QPushButton>(QStringLiteral("Option5_1"))->isChecked());
    QVERIFY(p.find<QWidget>(QStringLiteral("fraStepSound"))->isVisible());
    QVERIFY(!p.find<QWidget>(QStringLiteral("fraPreBroadcastSound"))->isVisible());
    p.click(QStringLiteral("Option5_0"));
    QVERIFY(p.find<QWidget>(QStringLiteral("fraPreBroadcastSound"))->isVisible());
    QVERIFY(!p.find<QWidget>(QStringLiteral("fraStepSound"))->isVisible());
    p.ok();
    QVERIFY(!d->isVisible());
    // Both choices outlive OK: the dialog comes back on page 4 with the sub-page that was last in
    // front.
    p.open();
    QCOMPARE(d->frontPage(), 4);
    QVERIFY(d->page(4)->isVisible());
    QVERIFY(p.find<QWidget>(QStringLiteral("fraPreBroadcastSound"))->isVisible());
}

// One row for each box: the box to click, the controls that must be enabled exactly while it is
// ticked, and neighbours whose state must not change with it.
void TestOptions::enablingRules_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("follows");
    QTest::addColumn<QStringList>("stays");
    QTest::newRow("stop order") << "Check3_0"
                                << QStringList{QStringLiteral("Combo4_0"),
                                               QStringLiteral("Check3_4")}
                                << QStringList{QStringLiteral("Combo4_1"),
                                               QStringLiteral("Combo4_3")};
    QTest::newRow("ticket number")
        << "Check3_1" << QStringList{QStringLiteral("Combo4_1")}
        << QStringList{QStringLiteral("Combo4_0"), QStringLiteral("Check3_4")};
    QTest::newRow("route number") << "Check3_2" << QStringList{QStringLiteral("Combo4_2")}
                                  << QStringList{QStringLiteral("Combo4_3")};
    // Combo4_3 belongs to this box, not to Check3_2 as its position in the group might suggest.
    // The row above checks the other half, that Check3_2 leaves it alone.
    QTest::newRow("data column") << "Check3_3"
                                 << QStringList{QStringLiteral("Combo4_4"),
                                                QStringLiteral("Combo4_3")}
                                 << QStringList{QStringLiteral("Combo4_2")};
    QTest::newRow("ticket group") << QStringLiteral("Check1")
                                  << QStringList{QStringLiteral("fraSeiriNum"),
                                                 QStringLiteral("Combo2"), QStringLiteral("Check2")}
                                  << QStringList{QStringLiteral("fraPanel")};
}

void TestOptions::enablingRules() {
    QFETCH(QString, box);
    QFETCH(QStringList, follows);
    QFETCH(QStringList, stays);
    Program p;
    p.open();
    // The page with the box has to be in front at the end of these clicks: page 2 for the Check3
    // boxes, page 1 for Check1.
    p.click(QStringLiteral("Option1_2"));
    p.click(QStringLiteral("Option1_1"));
    if (box.startsWith(QStringLiteral("Check3")))
        p.click(QStringLiteral("Option1_2"));
    auto *check = p.find<QCheckBox>(box);
    // The starting state is read and not assumed, because it differs: Check1 starts ticked, the
    // Check3 boxes start clear.
    const bool startsOn = check->isChecked();
    QHash<QString, bool> before;
    for (const QString &name : stays)
        before[name] = p.find<QWidget>(name)->isEnabled();
    for (int round = 0; round < 3; ++round) {
        p.click(box);
        const bool on = check->isChecked();
        // Rounds 0 and 2 leave the box opposite to its start, round 1 puts it back. Check1 goes
        // off, on, off, so both directions of the rule are seen.
        QCOMPARE(on, round % 2 == 0 ? !startsOn : startsOn);
        for (const QString &name : follows)
            QVERIFY2(p.find<QWidget>(name)->isEnabled() == on, qPrintable(name));
        for (const QString &name : stays)
            QVERIFY2(p.find<QWidget>(name)->isEnabled() == before[name], qPrintable(name));
    }
    // "0から数える" changes nothing else.
    if (box == QStringLiteral("Check3_0")) {
        // Three clicks have left Check3_0 ticked, so Check3_4 is enabled and can be clicked.
        p.click(QStringLiteral("Check3_4"));
        QVERIFY(p.find<QWidget>(QStringLiteral("Combo4_0"))->isEnabled());
        QCOMPARE(p.options().InfoDigits.StopOrderFromZero, CheckState(1));
    }
}

// The enabling rules must hold for settings put in by the program too, where no box has been
// clicked.
void TestOptions::enablingRulesFollowAppliedSettings() {
    Program p;
    // Shown once and closed, so that the pages exist but are hidden when the new settings arrive.
    p.open();
    p.ok();
    // A copy: the changes below reach the program only through SetOptionInfo.
    Options stored = p.options();
    stored.AutoTicketNumbers = 0;
    stored.InfoDigits.DataValue.Shown = 1;
    stored.InfoDigits.DataValueColumnIndex = 149;
    stored.PanelAssign = PanelAssignMode::Individual;
    stored.StopNameFontMode = 3;
    p.dialog()->SetOptionInfo(stored);
    QVERIFY(!p.find<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    QVERIFY(!p.find<QWidget>(QStringLiteral("fraSeiriNum"))->isEnabled());
    QVERIFY(p.find<QWidget>(QStringLiteral("Combo4_4"))->isEnabled());
    QCOMPARE(p.find<QComboBox>(QStringLiteral("Combo4_4"))->currentText(), QStringLiteral("150"));
    QVERIFY(p.find<QWidget>(QStringLiteral("Combo4_3"))->isEnabled());
    QCOMPARE(p.find<QComboBox>(QStringLiteral("Combo3"))->currentIndex(), 3);
    // A widget counts as visible only when its window and page are shown too, so the dialog is
    // opened again before the image group is checked.
    p.open();
    p.click(QStringLiteral("Option1_1"));
    QVERIFY(p.find<QWidget>(QStringLiteral("fraPanelImage_2"))->isVisible());
    // The same holds for settings applied before the pages exist.
    Program fresh;
    // No controls exist yet to take the settings, so they have to be kept and applied when the
    // first show builds the pages.
    fresh.dialog()->SetOptionInfo(stored);
    fresh.open();
    QVERIFY(!fresh.find<QWidget>(QStringLiteral("fraSeiriNum"))->isEnabled());
    QVERIFY(fresh.find<QWidget>(QStringLiteral("Combo4_3"))->isEnabled());
}

void TestOptions::panelAssignShowsTheImageGroups() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_1"));
    // The three image groups, one for each backlight state, are of use only when pictures are
    // assigned one by one, so they stay hidden until Option3_1 is chosen.
    for (int s = 0; s < 3; ++s)
        QVERIFY(!p.find<QWidget>(QStringLiteral("fraPanelImage_%1").arg(s))->isVisible());
    p.click(QStringLiteral("Option3_1"));
    QCOMPARE(p.options().PanelAssign, PanelAssignMode::Individual);
    for (int s = 0; s < 3; ++s) {
        QWidget *g = p.find<QWidget>(QStringLiteral("fraPanelImage_%1").arg(s));
        QVERIFY(g->isVisible());
        QVERIFY(g->isEnabled());
    }
    // Each state's "ユーザーパネル" button sets its own source.
    const int user[3] = {6, 2, 5};
    // The buttons are not numbered in the order of the states: Option3_6 belongs to state 0,
    // Option3_2 to state 1 and Option3_5 to state 2. Choosing one must leave the other states'
    // sources as they were.
    p.click(QStringLiteral("Option3_%1").arg(user[1]));
    QCOMPARE(p.options().PanelSources[1], PanelSource::User);
    QCOMPARE(p.options().PanelSources[0], PanelSource::BuiltIn);
    QVERIFY(
        p.find<QRadioButton>(QStringLiteral("Option3_1"))->isChecked()); // groups are independent
    p.click(QStringLiteral("Option3_4"));
    p.click(QStringLiteral("Option3_%1").arg(user[2]));
    QCOMPARE(p.options().PanelSources[2], PanelSource::User);
    p.click(QStringLiteral("Option3_0"));
    QCOMPARE(p.options().PanelAssign, PanelAssignMode::Auto);
    QVERIFY(!p.find<QWidget>(QStringLiteral("fraPanelImage_0"))->isVisible());
}

// The controls write to the options while they are being edited, without waiting for OK. OK is
// what carries the options on to the board.
void TestOptions::editsReachTheModelAtOnce() {
    Program p;
    p.open();
    QTest::keyClicks(p.find<QLineEdit>(QStringLiteral("Text2_1")), QStringLiteral("/data/tp"));
    QCOMPARE(p.options().BroadcastDataFolder, QStringLiteral("/data/tp"));
    p.click(QStringLiteral("Option1_4"));
    // The text boxes share one run of numbers across both sub-pages, so the index is not the place
    // in the array: box 9 is the second value file, and box 6 below is the third flag file.
    QTest::keyClicks(p.find<QLineEdit>(QStringLiteral("txtSelectSound_9")),
                     QStringLiteral("two.wav"));
    QCOMPARE(p.options().StepSound.ValueFiles[1], QStringLiteral("two.wav"));
    p.click(QStringLiteral("Option2_1"));
    QCOMPARE(p.options().StepSound.Rule, StepSoundRule::ByColumn);
    p.click(QStringLiteral("Option6_0"));
    QVERIFY(p.options().StepSound.Sync);
    p.find<QComboBox>(QStringLiteral("Combo1"))->setCurrentIndex(41);
    QCOMPARE(p.options().StepSound.ColumnIndex, ListIndex(41));
    p.click(QStringLiteral("Option5_0"));
    // The Option2 numbers also run across both sub-pages: 1 sets the step rule, 3 the rule for the
    // sound before a broadcast.
    p.click(QStringLiteral("Option2_3"));
    QCOMPARE(p.options().PreBroadcastSound.Rule, PreBroadcastRule::ByFlag);
    p.click(QStringLiteral("Option7_1"));
    QVERIFY(!p.options().PreBroadcastSound.Sync);
    QTest::keyClicks(p.find<QLineEdit>(QStringLiteral("txtSelectSound_6")),
                     QStringLiteral("f3.wav"));
    QCOMPARE(p.options().PreBroadcastSound.FlagFiles[2], QStringLiteral("f3.wav"));
    p.click(QStringLiteral("Option1_3"));
    p.find<QComboBox>(QStringLiteral("Combo6"))->setCurrentIndex(2);
    QCOMPARE(p.options().TsugiwaMode, ListIndex(2));
    p.click(QStringLiteral("Check5"));
    QCOMPARE(p.options().TsugiwaBold, CheckState(1));
    p.click(QStringLiteral("Option1_1"));
    p.click(QStringLiteral("Check2"));
    QCOMPARE(p.options().TicketNumberZeroPad, CheckState(1));
    p.find<QComboBox>(QStringLiteral("Combo2"))->setCurrentIndex(11);
    QCOMPARE(p.options().TicketNumberStyle, ListIndex(11));
}

// Command3_0 serves the fare folder and Command3_1 the broadcast folder. The chosen path has to
// arrive in the option as well as in the text box, and one button must not touch the other's
// folder.
void TestOptions::folderPicker() {
    Program p;
    p.open();
    p.pickers.folder = QStringLiteral("/srv/fares");
    p.click(QStringLiteral("Command3_0"));
    QCOMPARE(p.pickers.calls, QStringList{QStringLiteral("folder|フォルダーを選択してください")});
    QCOMPARE(p.find<QLineEdit>(QStringLiteral("Text2_0"))->text(), QStringLiteral("/srv/fares"));
    QCOMPARE(p.options().FareDataFolder, QStringLiteral("/srv/fares"));
    // Cancelled: the box keeps what it had.
    p.pickers.folder.clear();
    p.click(QStringLiteral("Command3_0"));
    QCOMPARE(p.options().FareDataFolder, QStringLiteral("/srv/fares"));
    p.pickers.folder = QStringLiteral("/srv/tp");
    p.click(QStringLiteral("Command3_1"));
    QCOMPARE(p.options().BroadcastDataFolder, QStringLiteral("/srv/tp"));
    QCOMPARE(p.options().FareDataFolder, QStringLiteral("/srv/fares"));
}

void TestOptions::fileAndPicturePickers() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_4"));
    p.pickers.file = QStringLiteral("/s/step.wav");
    p.click(QStringLiteral("cmdSelectSound_7"));
    // The parts are the flags, the initial path, the title and the filter. The initial path is
    // empty, which leaves two bars side by side.
    QCOMPARE(p.pickers.calls.last(),
             QStringLiteral("file|0||サウンドの選択|Waveサウンド(*.wav)0*.wav0MIDIサウンド(*."
                            "mid)0*.mid00"));
    QCOMPARE(p.options().StepSound.AlwaysFile, QStringLiteral("/s/step.wav"));
    p.click(QStringLiteral("cmdSelectSound_0"));
    QCOMPARE(p.options().RouteSetSound, QStringLiteral("/s/step.wav"));
    // An empty answer is a cancel and must not wipe the file chosen before.
    p.pickers.file.clear();
    p.click(QStringLiteral("cmdSelectSound_0"));
    QCOMPARE(p.options().RouteSetSound, QStringLiteral("/s/step.wav"));
    // Every sound box has its own button with the same index.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        QVERIFY(p.find<QPushButton>(QStringLiteral("cmdSelectSound_%1").arg(i)));

    p.click(QStringLiteral("Option1_1"));
    p.click(QStringLiteral("Option3_1"));
    p.pickers.file = QStringLiteral("/p/on1.bmp");
    p.click(QStringLiteral("Command6_1"));
    QCOMPARE(p.pickers.calls.last(),
             QStringLiteral("file|0||パネル画像の選択|ビットマップ(*.bmp)0*.bmp0GIF画像(*.gif)0*."
                            "gif0JPEG画像(*.jpg)0*.jpg00"));
    QCOMPARE(p.options().PanelImagePaths[1], QStringLiteral("/p/on1.bmp"));
    // Choosing a picture does not select "ユーザーパネル".
    QCOMPARE(p.options().PanelSources[1], PanelSource::BuiltIn);
    // Option3_3 is the built-in choice of state 1. The path is stored, but the board goes on using
    // the built-in panel until the user panel is selected.
    QVERIFY(p.find<QRadioButton>(QStringLiteral("Option3_3"))->isChecked());
}

void TestOptions::colourPicker() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_3"));
    p.pickers.colour = RGB(10, 20, 30);
    p.click(QStringLiteral("Command9_2"));
    QCOMPARE(p.pickers.offered, RGB(255, 255, 0)); // preset with the button's colour
    QCOMPARE(p.options().TsugiwaColor, RGB(10, 20, 30));
    QCOMPARE(p.find<ColourButton>(QStringLiteral("Command9_2"))->colour(), RGB(10, 20, 30));
    // The picker writes into the dialog's own table of custom colours, so they are there again
    // when the next colour is chosen.
    QCOMPARE(p.dialog()->customColours()[0], RGB(1, 2, 3));
    // The colour reaches the strip only with OK.
    QCOMPARE(p.board()->ChimeiCtl()->TsugiwaColor(), RGB(255, 255, 0));
    p.ok();
    QCOMPARE(p.board()->ChimeiCtl()->TsugiwaColor(), RGB(10, 20, 30));
}

void TestOptions::cancelledColourDialog() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_1"));
    // The scripted picker writes its colour even when it answers 0, so this test fails if the
    // dialog takes the colour without looking at the answer.
    p.pickers.colourAnswer = 0;
    p.pickers.colour = RGB(1, 1, 1);
    p.click(QStringLiteral("Command5_1"));
    QCOMPARE(p.pickers.calls, QStringList{QStringLiteral("colour")});
    QCOMPARE(p.options().TicketNumberColors[1], RGB(192, 255, 192));
    QCOMPARE(p.find<ColourButton>(QStringLiteral("Command5_1"))->colour(), RGB(192, 255, 192));
    // The custom colours the dialog wrote are kept.
    QCOMPARE(p.dialog()->customColours()[0], RGB(1, 2, 3));
}

// The sample on the digit page takes a new colour at once, while the cells on the board wait for
// OK.
void TestOptions::digitPreviewFollowsTheDigitColours() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_2"));
    auto *preview = p.find<K_Degit>(QStringLiteral("K_Degit1"));
    QCOMPARE(preview->DegitSize(), qint16(0));
    QCOMPARE(preview->shownText().trimmed(), QStringLiteral("123"));
    p.pickers.colour = RGB(0, 0, 255);
    p.click(QStringLiteral("Command8_0"));
    // The scripted answer stays until it is replaced, so the second colour is set before the
    // second click. Command8_1 is not clicked, and its grey must stay.
    p.pickers.colour = RGB(255, 0, 0);
    p.click(QStringLiteral("Command8_2"));
    QCOMPARE(preview->BackColor(), RGB(0, 0, 255));
    QCOMPARE(preview->BaseForeColor(), RGB(150, 150, 150));
    QCOMPARE(preview->DegitForeColor(), RGB(255, 0, 0));
    QVERIFY(pixelsOf(preview->surface(), QColor(255, 0, 0)) > 20);
    // The board keeps its colours until OK.
    QCOMPARE(p.board()->Degit(1)->DegitForeColor(), RGB(248, 210, 114));
}

// The typed text goes to the picker unchanged, and an empty box still makes the call, with an
// empty path.
void TestOptions::openFolderButtons() {
    Program p;
    p.open();
    QTest::keyClicks(p.find<QLineEdit>(QStringLiteral("Text2_0")), QStringLiteral("C:\\fares"));
    p.click(QStringLiteral("Command10_0"));
    p.click(QStringLiteral("Command10_1"));
    QCOMPARE(p.pickers.calls,
             (QStringList{QStringLiteral("open|C:\\fares"), QStringLiteral("open|")}));
}

void TestOptions::startUpShowsTheDefaultsOnTheBoard() {
    Program p;
    Form1 *b = p.board();
    QVERIFY(!p.dialog()->isVisible());
    // The first and last fare cells and both time cells stand for their groups, so a loop that
    // misses an end is noticed.
    for (K_Degit *cell : {b->Degit(1), b->Degit(12), b->TimeDegit(0), b->TimeDegit(1)}) {
        QCOMPARE(cell->BackColor(), RGB(128, 128, 128));
        QCOMPARE(cell->BaseForeColor(), RGB(150, 150, 150));
        QCOMPARE(cell->DegitForeColor(), RGB(248, 210, 114));
    }
    ChimeiCtl_DX *strip = b->ChimeiCtl();
    QCOMPARE(strip->BackColor(), RGB(128, 128, 128));
    QCOMPARE(strip->ForeColor(), RGB(255, 255, 0));
    QCOMPARE(strip->FontMode(), qint16(-1));
    QCOMPARE(strip->TsugiwaFontMode(), qint16(-1));
    QCOMPARE(strip->TsugiwaColor(), RGB(255, 255, 0));
    QVERIFY(!strip->FontBold());
    QCOMPARE(b->ticketNumberColor(), RGB(255, 255, 255));
    QVERIFY(b->lblSeiriNum(1)->isVisible());
}

// Writes the options directly and calls SetProp, so the way from the options to the board is
// tested without the dialog's controls, which have not even been built.
void TestOptions::setPropOrderAndValues() {
    Program p;
    Options &o = p.options();
    o.StopNameBold = 2; // bold only for 1
    o.TsugiwaBold = 1;
    o.StopNameFontMode = 4;
    o.TsugiwaFontMode = 2;
    o.TsugiwaMode = 1;
    o.StopNameBackColor = RGB(0, 0, 64);
    o.DigitBackColor = RGB(1, 2, 3);
    p.dialog()->SetProp();
    ChimeiCtl_DX *strip = p.board()->ChimeiCtl();
    QVERIFY(!strip->FontBold());
    QVERIFY(strip->TsugiwaBold());
    QCOMPARE(strip->FontMode(), qint16(4));
    QCOMPARE(strip->TsugiwaFontMode(), qint16(2));
    QCOMPARE(strip->TsugiwaMode(), qint16(1));
    QCOMPARE(strip->BackColor(), RGB(0, 0, 64));
    QCOMPARE(p.board()->TimeDegit(1)->BackColor(), RGB(1, 2, 3));
    QCOMPARE(p.board()->Degit(7)->BackColor(), RGB(1, 2, 3));
    // No message was shown, so every value above was accepted without complaint.
    QVERIFY(p.prompts.texts.isEmpty());
}

void TestOptions::okLightsTheCellsInTheNewColour() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_2"));
    p.pickers.colour = RGB(0, 255, 0);
    p.click(QStringLiteral("Command8_2"));
    p.ok();
    K_Degit *cell = p.board()->Degit(5);
    // 888 lights as much of the cell as three digits can, which leaves plenty of pixels to count.
    // None may be left in the old colour.
    cell->setValue(888);
    QCOMPARE(cell->DegitForeColor(), RGB(0, 255, 0));
    const int green = pixelsOf(cell->surface(), QColor(0, 255, 0));
    QVERIFY2(green > 50, qPrintable(QString::number(green)));
    QCOMPARE(pixelsOf(cell->surface(), QColor(248, 210, 114)), 0);
}

// Switching the ticket number labels off only hides them. Their texts still follow the chosen
// style, so they are right as soon as they are shown again.
void TestOptions::hiddenLabelsKeepCurrentTexts() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_1"));
    p.click(QStringLiteral("Check1"));
    p.find<QComboBox>(QStringLiteral("Combo2"))
        ->setCurrentIndex(1); // disabled for the user, set for the test
    p.ok();
    // The expected texts come from style 1 without zero padding, the same settings as in the
    // dialog.
    const SeirikenNumbering want = seirikenNumbering(1, 0);
    for (int k = 1; k <= 12; ++k) {
        QVERIFY(!p.board()->lblSeiriNum(k)->isVisible());
        // Labels count from 1 and the texts from 0. An entry may hold no text, and such a label is
        // not compared.
        if (want.texts[size_t(k - 1)])
            QCOMPARE(p.board()->lblSeiriNum(k)->text(), *want.texts[size_t(k - 1)]);
    }
    p.open();
    p.click(QStringLiteral("Check1"));
    p.ok();
    for (int k = 1; k <= 12; ++k)
        QVERIFY(p.board()->lblSeiriNum(k)->isVisible());
    QCOMPARE(p.board()->lblSeiriNum(1)->text(), *want.texts[0]);
}

void TestOptions::on2LabelColour() {
    Program p;
    // The labels take the colour of the backlight's present state. State 2 is switched on first
    // because Command5_2 changes the colour of that state only; otherwise the new colour would not
    // show.
    QTest::mouseClick(p.sim->backlight()->Option4(2), Qt::LeftButton);
    p.open();
    p.click(QStringLiteral("Option1_1"));
    p.pickers.colour = RGB(255, 0, 255);
    p.click(QStringLiteral("Command5_2"));
    p.ok();
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(p.board()->lblSeiriNum(k)->palette().color(QPalette::WindowText),
                 QColor(255, 0, 255));
}

void TestOptions::userPanelShowsAfterOk() {
    Program p;
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    // A bitmap keeps its colours exactly, so the board's pixel can be compared with the fill
    // colour. In one plain colour it does not matter how the picture is scaled.
    const QString path = dir.filePath(QStringLiteral("off.bmp"));
    QVERIFY(picture.save(path));
    p.open();
    p.click(QStringLiteral("Option1_1"));
    p.click(QStringLiteral("Option3_1"));
    p.click(QStringLiteral("Option3_6")); // OFF: ユーザーパネル
    p.pickers.file = path;
    p.click(QStringLiteral("Command6_0"));
    // The source and the path are both set by now, but the board must keep the built-in panel
    // until OK.
    QCOMPARE(p.board()->Picture().kind, PanelPicture::Kind::BuiltIn);
    p.ok();
    QCOMPARE(p.board()->Picture().kind, PanelPicture::Kind::Image);
    QCOMPARE(QColor(p.board()->surface().pixel(10, 10)), QColor(0, 0, 200));
}

// Follows a typed folder through to its use: OK stores it, and the route entered at the console is
// then read from there. The folder is new and temporary, so the rows can come only from the file
// written here.
void TestOptions::typedFolderIsWhatTheNextResetReads() {
    Program p;
    QTemporaryDir dir;
    QList<FareRow> rows(2);
    rows[0].StopName = QStringLiteral("始発");
    rows[1].StopName = QStringLiteral("終点");
    rows[1].Fares[0] = 230;
    QFile f(dir.filePath(QStringLiteral("7.hy3")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(DataIo::encodeFareFile(rows));
    // Closed before the console reads it, so that buffered data is on disk.
    f.close();
    p.open();
    QTest::keyClicks(p.find<QLineEdit>(QStringLiteral("Text2_0")), dir.path());
    p.ok();
    frmCtl *console = p.sim->console();
    for (const char *key : {"CommandButton1_10", "CommandButton1_7", "CommandButton1_11",
                            "CommandButton1_1", "Command1_1"})
        QTest::mouseClick(console->findChild<QPushButton *>(QLatin1String(key)), Qt::LeftButton);
    QVERIFY2(p.prompts.texts.isEmpty(), qPrintable(p.prompts.texts.join(QLatin1Char('|'))));
    QCOMPARE(p.sim->route().RowCount, qint16(2));
    // The table counts its rows from 1, so row 2 is rows[1] above.
    QCOMPARE(p.sim->fareTable().row(2).StopName, QStringLiteral("終点"));
}

void TestOptions::okFromTheConsoleReenablesAndRedraws() {
    Program p;
    frmCtl *console = p.sim->console();
    bool disabledMeanwhile = false;
    // The click on the console's button returns only after the dialog has closed. The timer is
    // therefore set first; it fires inside the dialog's own event loop, works the dialog and ends
    // the wait with OK.
    QTimer::singleShot(0, p.dialog(), [&] {
        disabledMeanwhile = !console->isEnabled() && !p.board()->isEnabled();
        p.click(QStringLiteral("Option1_3"));
        p.pickers.colour = RGB(0, 200, 200);
        p.click(QStringLiteral("Command9_1"));
        p.ok();
    });
    QTest::mouseClick(console->findChild<QPushButton *>(QStringLiteral("Command4")),
                      Qt::LeftButton);
    // Also shows that the timer's function ran at all, since the flag starts false.
    QVERIFY(disabledMeanwhile);
    QVERIFY(!p.dialog()->isVisible());
    QVERIFY(console->isEnabled());
    QVERIFY(p.board()->isEnabled());
    QCOMPARE(p.board()->ChimeiCtl()->ForeColor(), RGB(0, 200, 200));
}

void TestOptions::closeRequestIsOk() {
    Program p;
    p.open();
    p.click(QStringLiteral("Option1_2"));
    p.pickers.colour = RGB(9, 9, 9);
    p.click(QStringLiteral("Command8_0"));
    QTest::keyClick(p.dialog(), Qt::Key_Escape);
    QVERIFY(p.dialog()->isVisible()); // Escape does not leave
    p.click(QStringLiteral("Option1_0"));
    QTest::keyClick(p.find<QLineEdit>(QStringLiteral("Text2_0")), Qt::Key_Return);
    QVERIFY(p.dialog()->isVisible()); // nor does Return: no button is the default
    // The one call is the colour picker from above. Had Return pressed a default button, another
    // picker call could have been logged.
    QCOMPARE(p.pickers.calls.size(), 1);
    // Closing the window applies the options as OK does; there is no way out that drops them.
    p.dialog()->close();
    QVERIFY(!p.dialog()->isVisible());
    QCOMPARE(p.board()->Degit(1)->BackColor(), RGB(9, 9, 9));
}

void TestOptions::keyboardReachesPagesAndOk() {
    Program p;
    frmOption *d = p.open();
    d->activateWindow();
    // Key focus is given only to an active window, so the test waits for that before it sends
    // keys.
    QVERIFY(QTest::qWaitForWindowActive(d));
    auto focused = [] { return QApplication::focusWidget(); };
    // Presses Tab until the target has the focus. The limit of 200 makes an unreachable control
    // fail the test and not hang it.
    auto tabTo = [&](QWidget *target) {
        for (int i = 0; i < 200 && focused() != target; ++i)
            QTest::keyClick(focused() ? focused() : d, Qt::Key_Tab);
        return focused() == target;
    };
    // Tab reaches the page buttons at the one in front; the arrow keys bring
    // the next page, Return or Space on a page button its page.
    QVERIFY(tabTo(p.find<QPushButton>(QStringLiteral("Option1_0"))));
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), p.find<QPushButton>(QStringLiteral("Option1_1")));
    QCOMPARE(d->frontPage(), 1);
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(d->frontPage(), 0);
    // Four steps down from button 0 end on button 4, the sound page.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), p.find<QPushButton>(QStringLiteral("Option1_4")));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(d->frontPage(), 4);
    // The sound page's sub-page buttons, on that page.
    QVERIFY(tabTo(p.find<QPushButton>(QStringLiteral("Option5_0"))));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(d->soundSubPage(), 0);
    // 「送り・戻し時のサウンド...」 lies left of 「放送前のサウンド...」.
    QTest::keyClick(focused(), Qt::Key_Left);
    QCOMPARE(focused(), p.find<QPushButton>(QStringLiteral("Option5_1")));
    // The keypad's Enter is a key code of its own, so it needs its own handling beside Return.
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(d->soundSubPage(), 1);
    // Return in a text box leaves the dialog up; on the focused OK it is OK.
    QVERIFY(tabTo(p.find<QLineEdit>(QStringLiteral("txtSelectSound_0"))));
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(d->isVisible());
    QVERIFY(tabTo(p.find<QPushButton>(QStringLiteral("Command4"))));
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(!d->isVisible());
}

void TestOptions::minimisedComesStraightBack() {
    Program p;
    frmOption *d = p.open();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        d->setWindowState(state);
        // The window manager may report the change late, so the state is polled until the window
        // is normal again. The size is checked afterwards because maximising could have altered
        // it.
        QTRY_VERIFY(!(d->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)));
        QVERIFY(d->isVisible());
        QCOMPARE(d->size(), QSize(638, 374));
    }
}

void TestOptions::pressedSubPageButtonLooksPressed() {
    Program p;
    frmOption *d = p.open();
    p.click(QStringLiteral("Option1_4"));
    // The face's mean grey level, inside the bevel and the caption's ends.
    auto face = [&p](const char *name) {
        // The strip from x = 4 to 15 lies left of most of the caption, so the mean is mainly the
        // colour of the button's face.
        const QImage image = p.find<QPushButton>(QLatin1String(name))->grab().toImage();
        qint64 sum = 0;
        int n = 0;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < 16; ++x, ++n)
                sum += qGray(image.pixel(x, y));
        return double(sum) / n;
    };
    // Down as the page button of the page in front is, and plainly darker
    // than the one that is up.
    const double pressedPage = face("Option1_4");
    // Both sub-pages are tried, so each button is measured once down and once up.
    for (int front : {0, 1}) {
        d->Option5_Click(front);
        const char *down = front == 0 ? "Option5_0" : "Option5_1";
        const char *up = front == 0 ? "Option5_1" : "Option5_0";
        const QString seen = QStringLiteral("%1: %2 / %3 / page %4")
                                 .arg(front)
                                 .arg(face(down))
                                 .arg(face(up))
                                 .arg(pressedPage);
        // On the grey scale of 0 to 255, a pressed button may differ from the page button by less
        // than 8 and must be more than 40 darker than the raised one.
        QVERIFY2(qAbs(face(down) - pressedPage) < 8, qPrintable(seen));
        QVERIFY2(face(down) + 40 < face(up), qPrintable(seen));
    }
}

// The preview page offers its groups to other code, which can register a function to be called
// when settings are put in. The groups are hidden and disabled until the preview is switched on.
void TestOptions::previewPageHooks() {
    Program p;
    frmOption *d = p.open();
    p.click(QStringLiteral("Option1_5"));
    QCOMPARE(qobject_cast<QGroupBox *>(d->page(5))->title(), QStringLiteral("整理券プレビュー"));
    QCOMPARE(d->chkUseSeiriPrev()->text(), QStringLiteral("整理券プレビュー機能を使用する"));
    QCOMPARE(d->pluginGroup()->title(), QStringLiteral("整理券プラグイン設定"));
    QCOMPARE(
        d->dateGroup()->title(),
        QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"));
    // The preview switch is there; its groups show only while it is ticked.
    QVERIFY(d->chkUseSeiriPrev()->isVisible() && d->chkUseSeiriPrev()->isEnabled());
    for (QWidget *w :
         {static_cast<QWidget *>(d->pluginGroup()), static_cast<QWidget *>(d->dateGroup())}) {
        QVERIFY(!w->isVisible());
        QVERIFY(!w->isEnabled());
    }
    int reads = 0;
    // Registered after the dialog was opened, so the count starts at 0 and the one SetOptionInfo
    // below has to raise it to exactly 1.
    d->addModelReader([&] { ++reads; });
    Options o = p.options();
    o.UseTicketPreview = 1;
    d->SetOptionInfo(o);
    QCOMPARE(reads, 1);
    QVERIFY(d->chkUseSeiriPrev()->isChecked());
    // Setting the option from the program has to show the groups just as a click on the box would.
    QVERIFY(d->pluginGroup()->isVisible() && d->dateGroup()->isEnabled());
}

// Widgets need a QApplication, and this macro's main function creates one before the tests run.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
