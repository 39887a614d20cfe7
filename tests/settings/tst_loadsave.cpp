// The settings file on the whole program: read as the last step of start-up,
// written after the confirmed exit question, with the damaged-file rules.
#include "GoldenFiles.h"

#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/ConsolePreview.h"
#include "console/frmCtl.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "persist/mdlIniIoEx.h"
#include "reslib/Prompts.h"
#include "settings/SettingsCodec.h"
#include "settings/SideFile.h"
#include "settings/UnicodeTexts.h"

#include "ScratchMount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const GoldenFolder golden{"settings"};

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

class ScriptedPrompts : public Prompts {
public:
    QStringList shown;
    bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
    void inform(QWidget *, const QString &title, const QString &text, Icon icon) override {
        shown << title + QLatin1Char('|') + text +
                     (icon == Icon::None ? QStringLiteral("") : QStringLiteral("|icon"));
    }
};

// The program in a folder of its own, on a 1024 x 768 screen.
struct Program {
    QTemporaryDir dir;
    QString folder;
    ScriptedPrompts prompts;
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    int ended = 0;
    std::unique_ptr<Simulator> sim;

    explicit Program(const QByteArray &settings = {}, const QString &sub = QStringLiteral("prog")) {
        QDir(dir.path()).mkpath(sub);
        folder = dir.filePath(sub);
        if (!settings.isNull())
            writeFile(settingsPath(), settings);
    }
    QString settingsPath() const { return folder + QStringLiteral("/MT-12.in4"); }
    QRect screen{0, 0, 1024, 768};
    QString fallbackFolder() const { return dir.filePath(QStringLiteral("config")); }

    void start() {
        SimulatorServices s;
        s.prompts = &prompts;
        s.modelNumber = QStringLiteral("MT-12");
        s.programFolder = folder;
        s.settingsFallbackFolder = fallbackFolder();
        s.screenRect = [this] { return screen; };
        s.endProgram = [this] { ++ended; };
        s.clock = &clock;
        sim = std::make_unique<Simulator>(s);
        sim->start();
    }
    void closeWithYes() { QVERIFY(sim->shutdown()); }
};

QString errorBox(int number, const QString &description) {
    return QStringLiteral("ミルトア|エラー Code:%1\r\n内容:%2").arg(number).arg(description);
}

// The defaults file with one int16 replaced.
QByteArray defaultsWith(int offset, qint16 value) {
    QByteArray bytes = golden("defaults.in4");
    bytes[offset] = char(value & 0xff);
    bytes[offset + 1] = char((value >> 8) & 0xff);
    return bytes;
}

} // namespace

class TestLoadSave : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesTheDefaults();
    void loadThenSaveGivesTheSameBytes_data();
    void loadThenSaveGivesTheSameBytes();
    void storedValuesReachTheWindows();
    void dialogShowsTheRestoredOptions();
    void entryFrameDoubleClickIsReplayed();
    void consoleValueBeyondItsControlStopsTheApply_data();
    void consoleValueBeyondItsControlStopsTheApply();
    void scrollValueBeyond16BitsOverflows();
    void cutFileAppliesNothing();
    void listIndexBeyondItsListStopsTheApply();
    void greyedPrefixBoldIsNotBold();
    void twoButtonsSelectedLaterWins();
    void placeOffEveryScreenIsPulledBack();
    void failedSaveShowsTheMessageAndStillEnds();
    void readOnlyProgramFolderUsesTheConfigurationFolder();
    void fullDiskShowsTheMessageKeepsTheFileAndEnds();
    void startRemovesLeftoversOfACutSave();
    void namesCodePage932LacksSurviveARestart();
    void keptNameOnlyWhereTheFileStillHoldsIt_data();
    void keptNameOnlyWhereTheFileStillHoldsIt();
    void sideFileThatCannotBeWrittenIsTold();
};

void TestLoadSave::firstStartWritesTheDefaults() {
    Program p;
    p.start();
    QVERIFY(p.prompts.shown.isEmpty());
    const QPoint console = p.sim->console()->pos();
    QCOMPARE(p.sim->console()->frameGeometry().bottomRight(), QPoint(1023, 767));
    p.closeWithYes();
    QCOMPARE(p.ended, 1);
    // The defaults file with today's fixed ticket date in place of the empty
    // text, and the console's place (bottom right, its frame included).
    QByteArray expected = golden("defaults.in4");
    const auto put32 = [&expected](int offset, qint32 v) {
        for (int i = 0; i < 4; ++i)
            expected[offset + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(162, console.x() * 15);
    put32(166, console.y() * 15);
    expected.replace(146, 2,
                     QByteArray("\x0a\x00"
                                "2026/12/20",
                                12));
    QCOMPARE(readFile(p.settingsPath()), expected);
}

void TestLoadSave::loadThenSaveGivesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("defaults") << golden("defaults.in4");
    QTest::newRow("every field changed") << golden("full.in4");
}

void TestLoadSave::loadThenSaveGivesTheSameBytes() {
    QFETCH(QByteArray, bytes);
    // A screen that shows the stored windows whole, frames included: a
    // window only partly on the screen is pulled back, and its place changes.
    Program p(bytes);
    p.screen = QRect(0, 0, 1280, 800);
    p.start();
    QVERIFY2(p.prompts.shown.isEmpty(), qPrintable(p.prompts.shown.join(QLatin1Char('\n'))));
    p.closeWithYes();
    const QByteArray &expected = bytes;
    QCOMPARE(readFile(p.settingsPath()), expected);
    // And once more, through a second start.
    Program again(bytes);
    again.screen = p.screen;
    again.start();
    again.closeWithYes();
    QCOMPARE(readFile(again.settingsPath()), expected);
}

void TestLoadSave::storedValuesReachTheWindows() {
    Program p(golden("full.in4"));
    p.start();
    Form1 *panel = p.sim->panel();
    QCOMPARE(panel->pos(), QPoint(30, 45));
    QCOMPARE(p.sim->console()->pos(), QPoint(100, 200));
    for (int k = 1; k <= 12; ++k) {
        const K_Degit *cell = panel->Degit(k);
        QCOMPARE(cell->Shift(), qint16((k - 1) % 3));
        QCOMPARE(cell->ZeroMode(), qint16((k - 1) % 4));
        QCOMPARE(cell->FillZero(), qint16((k - 1) % 4));
        QCOMPARE(cell->DegitForeColor(), quint32(0x0000FF));
        QCOMPARE(cell->Value().toString(), QStringLiteral(" "));
    }
    QCOMPARE(panel->TimeDegit(1)->BackColor(), quint32(0x1E140A));
    QCOMPARE(panel->ChimeiCtl()->TsugiwaMode(), qint16(2));
    QCOMPARE(panel->ChimeiCtl()->TsugiwaColor(), quint32(0xFFFF00));
    QVERIFY(panel->ChimeiCtl()->TsugiwaBold());
    // SetProp ran last: the labels follow AutoTicketNumbers 0 and style 11.
    QVERIFY(panel->lblSeiriNum(1)->isHidden());
    QCOMPARE(panel->lblSeiriNum(1)->text(), QString());
    QCOMPARE(panel->lblSeiriNum(2)->text(), QStringLiteral("０２"));
    QCOMPARE(p.sim->options().FareDataFolder, QStringLiteral("/data/運賃"));
    QCOMPARE(p.sim->optionsDialog()->customColours()[16], Colour(0xEFCDAB));
    QVERIFY(p.sim->console()->lateNightFare());
    // The bars at their far ends drive the strip; the preview toggle widened
    // the console.
    ConsolePreview *preview = p.sim->console()->preview();
    QCOMPARE(preview->scrollValue(0), 2000);
    QCOMPARE(preview->scrollValue(1), 3000);
    QCOMPARE(panel->ChimeiCtl()->Speed(), qint16(2000));
    QCOMPARE(panel->ChimeiCtl()->ScrollStartWait(), 3000);
    QVERIFY(preview->previewOpen());
    QVERIFY(p.sim->console()->width() > 353 + 200);
}

void TestLoadSave::dialogShowsTheRestoredOptions() {
    // Pages made before the load follow it at once; pages made after it read
    // the restored model.
    for (const bool before : {true, false}) {
        Program p(golden("full.in4"));
        p.start();
        frmOption *dialog = p.sim->optionsDialog();
        if (before) {
            // A second load onto built pages, as the first start would do.
            dialog->buildPages();
            p.sim->options() = Options::defaults(QDate(2026, 12, 20));
            dialog->modelChanged();
            QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("fraSeiriNum"))->isEnabled());
            IniIoServices io;
            io.prompts = &p.prompts;
            io.location = {p.folder, QStringLiteral("MT-12"), QString()};
            io.optionsApplied = [dialog] { dialog->modelChanged(); };
            mdlIniIoEx(*p.sim->panel(), *p.sim->console(), *p.sim->backlight(), p.sim->options(),
                       dialog->customColours(), io)
                .LoadSettings();
        } else {
            dialog->buildPages();
        }
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("Text2_0"))->text(),
                 QStringLiteral("/data/運賃"));
        // AutoTicketNumbers 0 greys the ticket-number group.
        QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("Check1"))->isChecked());
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("fraSeiriNum"))->isEnabled());
        // 個別に設定する shows the per-state picture groups.
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("Option3_1"))->isChecked());
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("fraPanelImage_0"))->isEnabled());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("Combo4_4"))->currentIndex(), 149);
        QCOMPARE(dialog->findChild<K_Degit *>(QStringLiteral("K_Degit1"))->DegitForeColor(),
                 quint32(0x0000FF));
    }
}

void TestLoadSave::entryFrameDoubleClickIsReplayed() {
    // Saved right after a first start: frame 0 is sent behind again, so the
    // keypad is in front.
    Program first(golden("defaults.in4"));
    first.start();
    QCOMPARE(first.sim->console()->hiddenEntryFrame(), 0);
    QCOMPARE(first.sim->console()->frontEntryFrame(), 1);
    // Frame 1 stored: the digit lists are in front.
    Program second(golden("full.in4"));
    second.start();
    QCOMPARE(second.sim->console()->frontEntryFrame(), 0);
    // An index of no frame stops the apply there: the board stays at (0, 0).
    Program bad(defaultsWith(148, 2));
    bad.start();
    QCOMPARE(bad.prompts.shown,
             QStringList{errorBox(340, QStringLiteral("コントロール配列の要素が存在しません。"))});
}

void TestLoadSave::consoleValueBeyondItsControlStopsTheApply_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // Offsets in the defaults file: speed 150, interval 154, late night 158,
    // preview 160.
    QTest::newRow("speed 0") << 150 << 0;
    QTest::newRow("speed 2001") << 150 << 2001;
    QTest::newRow("interval -1") << 154 << -1;
    QTest::newRow("preview 3") << 160 << 3;
    QTest::newRow("late night -1") << 158 << -1;
}

void TestLoadSave::consoleValueBeyondItsControlStopsTheApply() {
    QFETCH(int, offset);
    QFETCH(int, value);
    QByteArray bytes = defaultsWith(offset, qint16(value));
    if (offset == 150 || offset == 154) // 32-bit fields
        bytes[offset + 2] = bytes[offset + 3] = char(value < 0 ? 0xff : 0);
    Program p(bytes);
    p.start();
    QCOMPARE(p.prompts.shown,
             QStringList{errorBox(380, QStringLiteral("プロパティの値が不正です。"))});
    // The board's place, restored after the console, is not reached.
    QCOMPARE(p.sim->panel()->pos(), QPoint(0, 0));
}

void TestLoadSave::scrollValueBeyond16BitsOverflows() {
    QByteArray bytes = golden("defaults.in4");
    bytes.replace(150, 4, QByteArray("\x40\x9c\x00\x00", 4)); // 40000
    Program p(bytes);
    p.start();
    QCOMPARE(p.prompts.shown, QStringList{errorBox(6, QStringLiteral("オーバーフローしました。"))});
}

void TestLoadSave::cutFileAppliesNothing() {
    QByteArray cut = golden("full.in4");
    cut.chop(1);
    Program p(cut);
    p.start();
    QCOMPARE(p.prompts.shown,
             QStringList{errorBox(62, QStringLiteral("ファイルにこれ以上データがありません。"))});
    QVERIFY(p.sim->options().FareDataFolder.isEmpty());
    QCOMPARE(p.sim->panel()->pos(), QPoint(0, 0));
    QCOMPARE(p.sim->panel()->Degit(12)->Shift(), qint16(0));
    QCOMPARE(p.sim->optionsDialog()->customColours()[16], Colour(0));
}

void TestLoadSave::listIndexBeyondItsListStopsTheApply() {
    // TicketNumberStyle 200 (offset 18): the folders and the colours before
    // it are applied, nothing after it; the cells, set before the options,
    // keep what the file says.
    QByteArray bytes = golden("full.in4");
    bytes[38] = char(200); // TicketNumberStyle of full.in4, after the folders and colours
    bytes[39] = 0;
    Program p(bytes);
    p.start();
    QCOMPARE(p.prompts.shown,
             QStringList{errorBox(380, QStringLiteral("プロパティの値が不正です。"))});
    const Options &o = p.sim->options();
    QCOMPARE(o.BroadcastDataFolder, QStringLiteral("/data/放送"));
    QCOMPARE(o.TicketNumberColors[2], Colour(0x8000FF));
    QCOMPARE(o.TicketNumberStyle, ListIndex(0));
    QCOMPARE(o.PanelAssign, PanelAssignMode::Auto);
    QCOMPARE(p.sim->panel()->Degit(12)->ZeroMode(), qint16(3));
    QCOMPARE(p.sim->panel()->pos(), QPoint(0, 0));
    QCOMPARE(p.sim->console()->frameGeometry().bottomRight(), QPoint(1023, 767));
}

void TestLoadSave::greyedPrefixBoldIsNotBold() {
    // TsugiwaBold stored as 2 (a greyed check box) and a rejected sound
    // column after it, so SetProp never runs: the strip's prefix stays plain
    // from the cells' step on, as SetProp would leave it.
    SettingsFile file = SettingsCodec::fromBytes(golden("full.in4"));
    file.options.values.TsugiwaBold = 2;
    file.options.values.StepSound.ColumnIndex = 150;
    Program p(SettingsCodec::toBytes(file));
    p.start();
    QCOMPARE(p.prompts.shown,
             QStringList{errorBox(380, QStringLiteral("プロパティの値が不正です。"))});
    QCOMPARE(p.sim->options().TsugiwaBold, CheckState(2));
    QVERIFY(!p.sim->panel()->ChimeiCtl()->TsugiwaBold());
}

void TestLoadSave::twoButtonsSelectedLaterWins() {
    // Option3(0) and Option3(1) both selected: "個別に設定する" wins.
    Program p(defaultsWith(24, -1));
    p.start();
    QVERIFY2(p.prompts.shown.isEmpty(), qPrintable(p.prompts.shown.join(QLatin1Char('\n'))));
    QCOMPARE(p.sim->options().PanelAssign, PanelAssignMode::Individual);
    p.closeWithYes();
    QCOMPARE(readFile(p.settingsPath()).mid(22, 4), QByteArray("\x00\x00\xff\xff", 4));
}

void TestLoadSave::placeOffEveryScreenIsPulledBack() {
    // Written on a 2560 x 1600 screen: the console at (2200, 1400), the board
    // at (1900, 100).
    QByteArray bytes = golden("defaults.in4");
    const auto put32 = [&bytes](int offset, qint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(162, 2200 * 15);
    put32(166, 1400 * 15);
    put32(170, 1900 * 15);
    put32(174, 100 * 15);
    Program p(bytes);
    p.start();
    QCOMPARE(p.sim->console()->frameGeometry().bottomRight(), QPoint(1023, 767));
    QCOMPARE(p.sim->panel()->pos(), QPoint(1024 - 529, 100));
}

void TestLoadSave::failedSaveShowsTheMessageAndStillEnds() {
    // The file's name is taken by a folder: the save cannot open it.
    Program p;
    QVERIFY(QDir().mkdir(p.settingsPath()));
    p.start();
    QVERIFY2(p.prompts.shown.size() == 1, "the load reports the folder it cannot read");
    p.prompts.shown.clear();
    p.closeWithYes();
    QCOMPARE(p.prompts.shown, QStringList{errorBox(75, QStringLiteral("パス名が無効です。"))});
    QCOMPARE(p.ended, 1);
}

void TestLoadSave::readOnlyProgramFolderUsesTheConfigurationFolder() {
    // A program folder that cannot be written (here: gone) saves into the
    // configuration folder, and the next start reads it from there.
    Program p(golden("full.in4"));
    p.start();
    QVERIFY(QDir(p.folder).removeRecursively());
    p.closeWithYes();
    const QString fallback = p.fallbackFolder() + QStringLiteral("/MT-12.in4");
    QCOMPARE(readFile(fallback), golden("full.in4"));
}

void TestLoadSave::fullDiskShowsTheMessageKeepsTheFileAndEnds() {
    if (!ScratchMount::available())
        QSKIP("needs root to mount a file system that fills up");
    ScratchMount disk(8 * 1024);
    QVERIFY(disk.mounted());
    Program p(golden("full.in4"));
    p.folder = disk.path();
    writeFile(p.settingsPath(), golden("full.in4"));
    p.start();
    QVERIFY(p.prompts.shown.isEmpty());
    disk.fill();
    p.closeWithYes();
    QCOMPARE(p.prompts.shown,
             QStringList{errorBox(61, QStringLiteral("ディスクの空き容量が不足しています。"))});
    QCOMPARE(p.ended, 1);
    QCOMPARE(readFile(p.settingsPath()), golden("full.in4"));
}

void TestLoadSave::startRemovesLeftoversOfACutSave() {
    Program p(golden("full.in4"));
    const QString leftover = p.settingsPath() + QStringLiteral(".qWeRty");
    writeFile(leftover, golden("full.in4").left(100));
    p.start();
    QVERIFY(p.prompts.shown.isEmpty());
    QVERIFY(!QFileInfo::exists(leftover));
}

// A sound in a folder named with letters code page 932 lacks: the settings
// file holds '?' for them, as its format is; the name as typed comes back at
// the next start from our own file beside it, whose other groups stay.
void TestLoadSave::namesCodePage932LacksSurviveARestart() {
    Program p;
    writeFile(p.folder + QStringLiteral("/MT-12.ini"), "[Languages]\nStrip=en\n");
    p.start();
    const QString sound = p.folder + QStringLiteral("/zoë, 한글/set.wav");
    const QString step = QStringLiteral("C:/音/ø.wav");
    p.sim->options().RouteSetSound = sound;
    p.sim->options().StepSound.ValueFiles[1] = step;
    p.sim->options().FareDataFolder = QStringLiteral("C:/運賃");
    p.closeWithYes();
    QVERIFY(p.prompts.shown.isEmpty());
    const QByteArray in4 = readFile(p.settingsPath());
    QVERIFY(in4.contains("/zo?, ?\?/set.wav")); // \? keeps "??/" from being a trigraph
    const QByteArray side = readFile(p.folder + QStringLiteral("/MT-12.ini"));
    QVERIFY2(side.startsWith("[Languages]\nStrip=en\n"), side.constData());
    QVERIFY(side.contains("[Texts]"));

    Program again(in4);
    QFile::copy(p.folder + QStringLiteral("/MT-12.ini"),
                again.folder + QStringLiteral("/MT-12.ini"));
    again.start();
    QVERIFY(again.prompts.shown.isEmpty());
    QCOMPARE(again.sim->options().RouteSetSound, sound);
    QCOMPARE(again.sim->options().StepSound.ValueFiles[1], step);
    QCOMPARE(again.sim->options().FareDataFolder, QStringLiteral("C:/運賃"));
    again.closeWithYes();
    QCOMPARE(readFile(again.settingsPath()), in4);
}

void TestLoadSave::keptNameOnlyWhereTheFileStillHoldsIt_data() {
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("expected");
    const QString zoe = QStringLiteral("D:/zoë/a.wav");
    QTest::newRow("as written") << QStringLiteral("D:/zo?/a.wav") << zoe << zoe;
    QTest::newRow("changed since")
        << QStringLiteral("D:/zo?/b.wav") << zoe << QStringLiteral("D:/zo?/b.wav");
    QTest::newRow("the file's own '?'")
        << QStringLiteral("D:/?.wav") << QStringLiteral("D:/?.wav") << QStringLiteral("D:/?.wav");
    QTest::newRow("nothing kept") << QStringLiteral("D:/zo?/a.wav") << QString()
                                  << QStringLiteral("D:/zo?/a.wav");
}

void TestLoadSave::keptNameOnlyWhereTheFileStillHoldsIt() {
    QFETCH(QString, inFile);
    QFETCH(QString, kept);
    QFETCH(QString, expected);
    Options written;
    written.ResetSound = kept.isNull() ? QStringLiteral("plain.wav") : kept;
    const QByteArray lines = UnicodeTexts::groupLines(written);
    QByteArray side;
    if (!lines.isEmpty())
        side = QByteArray("[") + UnicodeTexts::kGroup + "]\n" + lines;
    Options read;
    read.ResetSound = inFile;
    SideFile::parse(side, [&read](QSettings &ini) { UnicodeTexts::restore(read, ini); });
    QCOMPARE(read.ResetSound, expected);
}

// Our own file beside the settings file cannot be written (its name taken by
// a folder): the settings file is saved, the failure is told once, and the
// program still ends.
void TestLoadSave::sideFileThatCannotBeWrittenIsTold() {
    Program p;
    QVERIFY(QDir(p.folder).mkdir(QStringLiteral("MT-12.ini")));
    p.start();
    p.sim->options().RouteSetSound = QStringLiteral("/tmp/zoë/set.wav");
    p.closeWithYes();
    QCOMPARE(p.ended, 1);
    QVERIFY(!readFile(p.settingsPath()).isEmpty());
    QCOMPARE(p.prompts.shown.size(), 1);
    QVERIFY2(p.prompts.shown[0].startsWith(QStringLiteral("ミルトア|エラー Code:57\r\n")),
             qPrintable(p.prompts.shown[0]));
    QVERIFY(p.prompts.shown[0].contains(QStringLiteral("MT-12.ini")));
}

QTEST_MAIN(TestLoadSave)
#include "tst_loadsave.moc"
