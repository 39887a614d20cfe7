// The options page 「整理券プレビュー」 in the whole program: choosing,
// refusing and clearing a plug-in, the property list and remarks, the
// console's preview size and company list, the date group and the calendar.
#include "DialogDriver.h"
#include "PluginFixture.h"
#include "RouteFixture.h"

#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/ConsolePreview.h"
#include "options/PluginPage.h"
#include "options/StorableText.h"
#include "options/frmOption.h"
#include "reslib/Dlg110.h"
#include "reslib/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace PluginFixture;

namespace {

// Runs the whole simulator with a file picker and a calendar that answer from a script, then
// drives the options dialog by its widgets' names. Program owns the services, the simulator and a
// temporary folder; open() brings up the page, choose() sets the picker's answer and clicks the
// button, and the reading helpers return what the page shows. The tests then compare three places
// that can differ: the page, the stored options and the console's preview. Most of them turn the
// preview option on in the options first and call modelChanged() so that the page follows.
class ScriptedPickers : public Pickers {
public:
    QStringList calls;
    QString file;
    // Records the call as one line and returns the scripted file at once, so no window waits for a
    // user; an empty file stands for a cancelled choice.
    QString Zk3FileDlg(QWidget *, qint32 flags, const QString &filter, const QString &initial,
                       const QString &title) override {
        // The filter holds NUL characters between its parts, which are written as the digit 0 here
        // so the whole call can be compared as plain text.
        calls << QStringLiteral("%1|%2|%3|").arg(flags).arg(initial, title) +
                     QString(filter).replace(QChar(u'\0'), QLatin1Char('0'));
        return file;
    }
};

// Answers the date question without a window. A nonzero answer puts 5 March 2008 in the record;
// with 0 the record is left alone, as when the user cancels.
struct ScriptedCalendar : InfoDialogService {
    qint32 answer = 1;
    SystemTime given;
    void message(QWidget *, qint32, const QString &) override {}
    qint32 chooseDate(QWidget *, SystemTime &date) override {
        // Copied before the answer is written, so a test sees the record as the page handed it
        // over.
        given = date;
        if (answer) {
            date.wYear = 2008;
            date.wMonth = 3;
            date.wDay = 5;
        }
        return answer;
    }
};

// The scripted services and the folder are declared before the simulator. Members are destroyed in
// reverse order, so the simulator goes first and its pointers to the services stay valid for its
// whole life.
struct Program : RecordedServices, DialogDriver {
    ScriptedPickers pickers;
    ScriptedCalendar calendar;
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;

    Program() {
        SimulatorServices s = services(QStringLiteral("MT-12"));
        // Must be set before the simulator is made from these services; only the picker and the
        // calendar are replaced here.
        s.pickers = &pickers;
        s.infoDialogs = &calendar;
        sim = std::make_unique<Simulator>(s);
        sim->start();
    }
    frmOption *dialog() const { return sim->optionsDialog(); }
    // Names the options dialog as the widget the driver works on, so the tests reach its controls
    // by name alone.
    QWidget *driven() const override { return dialog(); }
    ConsolePreview *console() const { return sim->console()->preview(); }
    // Brings up the page under test; the widgets' visibility can be checked only after this, as a
    // child of a hidden window is not visible.
    frmOption *open() const {
        dialog()->show();
        dialog()->Option1_Click(5);
        return dialog();
    }
    void choose(const QString &path) {
        // The answer has to be in place before the click, because the picker is asked while the
        // click is handled.
        pickers.file = path;
        click(QStringLiteral("Command1"));
    }
    // Returns the property lines in the order shown, or no lines at all when the list does not
    // exist.
    QStringList listLines() const {
        QStringList lines;
        auto *list = find<QListWidget>(QStringLiteral("List1"));
        for (int i = 0; list && i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // The box must exist, so this is called after the pages are built; the same holds for
    // pathBox().
    QString remarks() const {
        return find<QPlainTextEdit>(QStringLiteral("txtPlginComment"))->toPlainText();
    }
    QString pathBox() const { return find<QLineEdit>(QStringLiteral("txtSeiriPlgDir"))->text(); }
};

} // namespace

class TestPluginPage : public QObject {
    Q_OBJECT
private slots:
    void switchShowsTheGroups();
    void choosingFillsThePageAndTheConsole_data();
    void choosingFillsThePageAndTheConsole();
    void notAPluginIsRefused_data();
    void notAPluginIsRefused();
    void cancelChangesNothing();
    void clearKeepsTheConsole();
    void fixedDateFromTheCalendar();
    void setPlginBeforeThePagesExist();
    void unstorablePathIsMarked();
    void markStaysAtTheRightEndOfTheLaidOutBox();
    void pageIsBuiltWithTheDialog();
};

// The dialog on its own, with no program around it, has the whole page.
void TestPluginPage::pageIsBuiltWithTheDialog() {
    Options o = Options::defaults(QDate(2026, 12, 20));
    // With the preview off the groups are disabled, and a widget inside a disabled group counts as
    // disabled too, so the isEnabled() check below would fail.
    o.UseTicketPreview = 1;
    frmOption d(o, QDate(2026, 12, 20));
    QVERIFY(d.pluginPage());
    d.buildPages();
    for (const char *name : {"chkUseSeiriPrev", "fraSeiriPlugin", "fraSeiriDate", "txtSeiriPlgDir",
                             "Command1", "Command11", "List1", "txtPlginComment", "Option4_0",
                             "Option4_2", "Label10", "Command7"}) {
        QWidget *w = d.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QVERIFY2(w->isEnabled(), name);
    }
    // The label shows the date passed to the dialog, which no program or clock had to supply.
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label10"))->text(),
             QStringLiteral("2026/12/20"));
}

// A path the settings file cannot store is marked beside its box, on every
// page with a path the user picks.
void TestPluginPage::unstorablePathIsMarked() {
    Program p;
    p.open();
    for (const char *name : {"Text2_0", "txtSelectPanel_0", "txtSelectSound_0", "txtSeiriPlgDir"}) {
        auto *box = p.find<QLineEdit>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        // The mark is a label that is a child of the line edit itself, so it is found through the
        // box.
        auto *note = box->findChild<QLabel *>();
        QVERIFY2(note, name);
        // Not ASCII, yet code page 932 has the character, so no mark appears; the next path has
        // letters it lacks.
        box->setText(QStringLiteral("/tmp/音"));
        // isHidden() asks about the label's own state. isVisible() would be false for a box on a
        // page that is not on show, whatever the mark does.
        QVERIFY2(note->isHidden(), name);
        box->setText(QStringLiteral("/tmp/zoë/한글"));
        QVERIFY2(!note->isHidden(), name);
        QCOMPARE(note->text(), QStringLiteral("設定ファイルでは「?」になります"));
        // An emptied box has nothing left to store, so the mark must go away again.
        box->setText(QString());
        QVERIFY2(note->isHidden(), name);
    }
}

// A text restored at start-up is in its box before the dialog is laid out:
// the mark goes where the box's final width puts its right end.
void TestPluginPage::markStaysAtTheRightEndOfTheLaidOutBox() {
    QLineEdit box;
    box.resize(100, 24);
    box.setText(QStringLiteral("/tmp/zoë/set.wav"));
    // The text is set before the mark is attached, so the mark has to judge the text already there
    // and not wait for the next edit.
    markUnstorableText(&box);
    box.resize(400, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *note = box.findChild<QLabel *>();
    QVERIFY(note && note->isVisible());
    // The mark ends 4 pixels before the box's right edge: in a box 400 wide, a mark 150 wide
    // starts at 246. A place worked out for the first width of 100 would fail.
    QCOMPARE(note->x() + note->width() + 4, box.width());
}

void TestPluginPage::switchShowsTheGroups() {
    Program p;
    p.open();
    auto *use = p.find<QCheckBox>(QStringLiteral("chkUseSeiriPrev"));
    QVERIFY(use && use->isVisible() && use->isEnabled());
    QCOMPARE(use->text(), QStringLiteral("整理券プレビュー機能を使用する"));
    QGroupBox *groups[2] = {p.dialog()->pluginGroup(), p.dialog()->dateGroup()};
    // Both conditions are checked, since a group could be hidden but still enabled, or the other
    // way round.
    for (QGroupBox *g : groups)
        QVERIFY(!g->isVisible() && !g->isEnabled());
    p.click(QStringLiteral("chkUseSeiriPrev"));
    QCOMPARE(p.sim->options().UseTicketPreview, CheckState(1));
    for (QGroupBox *g : groups)
        QVERIFY(g->isVisible() && g->isEnabled());
    QCOMPARE(groups[0]->title(), QStringLiteral("整理券プラグイン設定"));
    QVERIFY(p.find<QRadioButton>(QStringLiteral("Option4_0"))->isChecked());
    QCOMPARE(p.find<QLabel>(QStringLiteral("Label10"))->text(), QStringLiteral("2026/12/20"));
    // Picking the second date option must reach the stored options at once, with no closing of the
    // dialog in between.
    p.click(QStringLiteral("Option4_1"));
    QCOMPARE(p.sim->options().TicketDate, TicketDateMode::RouteSetDate);
    p.click(QStringLiteral("chkUseSeiriPrev"));
    for (QGroupBox *g : groups)
        QVERIFY(!g->isVisible() && !g->isEnabled());
    // The remarks box is grey and read-only.
    auto *remarks = p.find<QPlainTextEdit>(QStringLiteral("txtPlginComment"));
    QVERIFY(remarks->isReadOnly());
    QCOMPARE(remarks->palette().color(QPalette::Base), QColor(192, 192, 192));
}

void TestPluginPage::choosingFillsThePageAndTheConsole_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("companies");
    // Six lines are the four printing lines, the bar code line and the company line; a plug-in
    // with a bar code adds its count, route method, route range and stop range, which makes ten.
    QTest::newRow("plain") << "plain.4SP" << 6 << "社名切り替え:---> 不可" << QStringList();
    QTest::newRow("bar code") << "barcode.4SP" << 10 << "社名切り替え:---> 不可" << QStringList();
    QTest::newRow("three companies")
        << "company.4SP" << 10 << "社名切り替え:---> 可能"
        << QStringList{QStringLiteral("ミルトア交通"), QStringLiteral("みなと観光バス"),
                       QStringLiteral("山手乗合自動車")};
}

void TestPluginPage::choosingFillsThePageAndTheConsole() {
    QFETCH(QString, file);
    QFETCH(int, lines);
    QFETCH(QString, last);
    QFETCH(QStringList, companies);
    Program p;
    p.sim->options().UseTicketPreview = 1;
    p.open();
    // The option was changed directly and not by a click, so the dialog is told to take it over.
    p.dialog()->modelChanged();
    // A size that differs from the plug-in's, so 220 x 93 further down can only come from the
    // choice.
    p.console()->picture()->setPictureSize(50, 50);
    const QString path = samplePlugin(file);
    p.choose(path);
    // One call with flags 0, no starting folder, the title and the filter; the zeros in the filter
    // are its NUL separators, two of them at the end.
    QCOMPARE(p.pickers.calls,
             QStringList{QStringLiteral("0||プラグインの選択|整理券プラグイン(*.4SP)0*.4SP00")});
    QVERIFY2(p.prompts.texts.isEmpty(), qPrintable(p.prompts.texts.join(QLatin1Char('|'))));
    QCOMPARE(p.pathBox(), path);
    QCOMPARE(p.sim->options().TicketPluginPath, path);
    QCOMPARE(p.listLines().size(), lines);
    QCOMPARE(p.listLines().last(), last);
    QCOMPARE(p.remarks().isEmpty(), false);
    QCOMPARE(p.console()->picture()->size(), QSize(220, 93));
    QStringList names;
    for (int i = 0; i < p.console()->companies()->count(); ++i)
        names << p.console()->companies()->itemText(i);
    QCOMPARE(names, companies);
    // Filling the list must not select a company: -1 means none is chosen.
    QCOMPARE(p.console()->companyIndex(), -1);
}

void TestPluginPage::notAPluginIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows library") << QByteArray("MZ\x90\x00\x03", 5) << "lib.4SP";
    QTest::newRow("truncated") << minimal().left(40) << "cut.4SP";
    // The plug-in lies in a folder of its own, so its picture path leads one level up, to a
    // picture the test really saves there. The refusal is then due to the place and not to a
    // missing file.
    QTest::newRow("image outside the folder")
        << withExtra(R"("elements": [{"type": "image", "file": "../outside.png"}])")
        << "sub/img.4SP";
}

void TestPluginPage::notAPluginIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    Program p;
    p.sim->options().UseTicketPreview = 1;
    p.open();
    p.dialog()->modelChanged();
    QImage outside(4, 4, QImage::Format_RGB32);
    outside.fill(Qt::red);
    outside.save(p.dir.filePath(QStringLiteral("outside.png")));
    const QString good = samplePlugin(QStringLiteral("company.4SP"));
    // A good plug-in is chosen first, so there is a path, a list and remarks that the refusal
    // could wrongly replace.
    p.choose(good);
    QCOMPARE(p.console()->companies()->count(), 3);
    const QStringList lines = p.listLines();
    const QString remarks = p.remarks();

    p.choose(write(p.dir, name, bytes));
    QCOMPARE(p.prompts.titles, QStringList{QStringLiteral("プラグインロードエラー")});
    QCOMPARE(p.prompts.texts,
             QStringList{QStringLiteral("指定したファイルはプラグインでないか、内容が不正です")});
    // After a refusal the page and the stored path stay with the good plug-in.
    QCOMPARE(p.pathBox(), good);
    QCOMPARE(p.sim->options().TicketPluginPath, good);
    QCOMPARE(p.listLines(), lines);
    QCOMPARE(p.remarks(), remarks);
    // The console does not keep its state as the page does: a refused file empties its company
    // list.
    QCOMPARE(p.console()->companies()->count(), 0);
}

void TestPluginPage::cancelChangesNothing() {
    Program p;
    p.sim->options().UseTicketPreview = 1;
    p.open();
    p.dialog()->modelChanged();
    p.choose(samplePlugin(QStringLiteral("company.4SP")));
    p.choose(QString());
    // The count of two shows that the picker was really asked again, so the unchanged page is the
    // result of the cancel and not of a click that went nowhere.
    QCOMPARE(p.pickers.calls.size(), 2);
    QVERIFY(p.prompts.texts.isEmpty());
    QCOMPARE(p.pathBox(), samplePlugin(QStringLiteral("company.4SP")));
    QCOMPARE(p.console()->companies()->count(), 3);
    QCOMPARE(p.listLines().size(), 10);
}

void TestPluginPage::clearKeepsTheConsole() {
    Program p;
    p.sim->options().UseTicketPreview = 1;
    p.open();
    p.dialog()->modelChanged();
    p.choose(samplePlugin(QStringLiteral("company.4SP")));
    p.console()->picture()->setPictureSize(220, 93);
    auto *clear = p.find<QPushButton>(QStringLiteral("Command11"));
    QVERIFY(!clear->text().isEmpty());
    p.click(QStringLiteral("Command11"));
    QCOMPARE(p.pathBox(), QString());
    QCOMPARE(p.sim->options().TicketPluginPath, QString());
    QVERIFY(p.listLines().isEmpty());
    QCOMPARE(p.remarks(), QString());
    // Clearing empties the page and the stored path only; the console keeps the three companies
    // and the picture size it had.
    QCOMPARE(p.console()->companies()->count(), 3);
    QCOMPARE(p.console()->picture()->size(), QSize(220, 93));
}

void TestPluginPage::fixedDateFromTheCalendar() {
    Program p;
    p.sim->options().UseTicketPreview = 1;
    p.open();
    p.dialog()->modelChanged();
    ScriptedCalendar &calendar = p.calendar;
    // First a cancelled calendar, which must leave the label as it was, then one that gives a
    // date.
    calendar.answer = 0;
    p.click(QStringLiteral("Command7"));
    QCOMPARE(p.find<QLabel>(QStringLiteral("Label10"))->text(), QStringLiteral("2026/12/20"));
    QCOMPARE(calendar.given.wYear, quint16(0)); // a zeroed record
    calendar.answer = 1;
    p.click(QStringLiteral("Command7"));
    // Month 3 and day 5 are padded to two digits, and the stored option gets the same text as the
    // label.
    QCOMPARE(p.find<QLabel>(QStringLiteral("Label10"))->text(), QStringLiteral("2008/03/05"));
    QCOMPARE(p.sim->options().TicketFixedDate, QStringLiteral("2008/03/05"));
}

void TestPluginPage::setPlginBeforeThePagesExist() {
    Program p;
    // Starting the program does not build the dialog's pages, which is the state at start-up when
    // a stored plug-in is loaded.
    QVERIFY(!p.dialog()->pagesBuilt());
    PluginPage *page = p.sim->pluginPage();
    // A stored plug-in that is no plug-in is silent.
    QVERIFY(!page->SetPlgin(p.dir.filePath(QStringLiteral("missing.4SP"))));
    QVERIFY(!page->SetPlgin(QString()));
    QVERIFY(p.prompts.texts.isEmpty());
    QVERIFY(!p.dialog()->pagesBuilt());
    p.sim->options().TicketPluginPath = samplePlugin(QStringLiteral("company.4SP"));
    QVERIFY(page->SetPlgin(p.sim->options().TicketPluginPath));
    QVERIFY(!p.dialog()->pagesBuilt());
    // The console is filled at once, although the page that will show the plug-in does not exist
    // yet.
    QCOMPARE(p.console()->companies()->count(), 3);
    p.sim->options().UseTicketPreview = 1;
    p.open();
    // The pages built by open() show the plug-in set earlier, with no second choice by the user.
    QCOMPARE(p.listLines().size(), 10);
    QVERIFY(p.remarks().startsWith(QStringLiteral("三つの事業者")));
    QCOMPARE(p.pathBox(), samplePlugin(QStringLiteral("company.4SP")));
}

QTEST_MAIN(TestPluginPage)
#include "tst_pluginpage.moc"
