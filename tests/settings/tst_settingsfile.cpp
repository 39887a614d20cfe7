// The settings file's bytes, read and written against files whose bytes were
// worked out by hand (tests/data/settings/*.in4.txt explains every byte).
#include "ErrorOf.h"
#include "FailDevice.h"
#include "GoldenFiles.h"

#include "base/AppError.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlacement.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const GoldenFolder golden{"settings"};

// The options of a first start, every text empty.
SettingsFile defaultsRecord() {
    SettingsFile f;
    OptionRecord &r = f.options;
    r.values = Options();
    r.PanelAssign = {RadioOn, RadioOff};
    r.PanelSources.fill({RadioOn, RadioOff});
    r.StepRule = {RadioOn, RadioOff};
    r.StepSync = {RadioOff, RadioOn};
    r.PreBroadcastRule = {RadioOn, RadioOff};
    r.PreBroadcastSync = {RadioOn, RadioOff};
    r.TicketDate = {RadioOn, RadioOff, RadioOff};
    f.controlPanel = {0, 1, 0, 0, 0, 10065, 8925};
    f.panelWindow = {0, 0};
    return f;
}

// Every field away from its first-start value.
SettingsFile fullRecord() {
    SettingsFile f;
    OptionRecord &r = f.options;
    Options &o = r.values;
    o.FareDataFolder = QStringLiteral("/data/運賃");
    o.BroadcastDataFolder = QStringLiteral("/data/放送");
    o.AutoTicketNumbers = 0;
    o.TicketNumberColors = {0x030201, 0x302010, 0x8000FF};
    o.TicketNumberStyle = 11;
    o.TicketNumberZeroPad = 1;
    r.PanelAssign = {RadioOff, RadioOn};
    r.PanelSources.fill({RadioOff, RadioOn});
    o.PanelImagePaths = {QStringLiteral("/p/off.bmp"), QStringLiteral("/p/ﾊﾟﾈﾙ.gif"), QString()};
    o.DigitBackColor = 0x1E140A;
    o.DigitUnlitColor = 0x3C3228;
    o.DigitLitColor = 0x0000FF;
    InfoDigitsOptions &d = o.InfoDigits;
    d.StopOrder = {1, 11};
    d.StopOrderFromZero = 1;
    d.TicketNumber = {1, 10};
    d.RouteNumber = {1, 9};
    d.DataValue = {1, 8};
    d.DataValueColumnIndex = 149;
    o.StopNameBackColor = 0x400000;
    o.StopNameForeColor = 0x80C0FF;
    o.StopNameFontMode = 4;
    o.StopNameBold = 1;
    o.TsugiwaMode = 2;
    o.TsugiwaColor = 0xFFFF00;
    o.TsugiwaFontMode = 3;
    o.TsugiwaBold = 1;
    o.RouteSetSound = QStringLiteral("/s/系統.wav");
    o.ResetSound = QStringLiteral("/s/reset.wav");
    r.StepRule = {RadioOff, RadioOn};
    r.StepSync = {RadioOn, RadioOff};
    o.StepSound.AlwaysFile = QStringLiteral("/s/step.wav");
    o.StepSound.ColumnIndex = 149;
    o.StepSound.ValueFiles = {QStringLiteral("/s/1.wav"), QStringLiteral("/s/2.mid"), QString()};
    r.PreBroadcastRule = {RadioOff, RadioOn};
    r.PreBroadcastSync = {RadioOff, RadioOn};
    o.PreBroadcastSound.FlagFiles = {QStringLiteral("/s/f1.wav"), QString(),
                                     QStringLiteral("/s/音.mid")};
    o.UseTicketPreview = 1;
    o.TicketPluginPath = QStringLiteral("/plug/券.4SP");
    r.TicketDate = {RadioOff, RadioOff, RadioOn};
    o.TicketFixedDate = QStringLiteral("2024/02/29");
    f.controlPanel = {1, 2000, 3000, 1, 1, 1500, 3000};
    f.panelWindow = {450, 675};
    for (int i = 0; i < 16; ++i)
        f.customColours[size_t(i)] = Colour(i | (16 + i) << 8 | (32 + i) << 16);
    f.customColours[16] = 0xEFCDAB;
    for (int k = 0; k < 12; ++k)
        f.cells[size_t(k)] = {qint16(k % 3), qint16(k % 4), qint16(k % 4)};
    return f;
}

void compareRecords(const SettingsFile &a, const SettingsFile &b) {
    QVERIFY(a.options == b.options);
    QCOMPARE(a.customColours, b.customColours);
    QVERIFY(a.controlPanel == b.controlPanel);
    QCOMPARE(a.panelWindow.Left, b.panelWindow.Left);
    QCOMPARE(a.panelWindow.Top, b.panelWindow.Top);
    QVERIFY(a.cells == b.cells);
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void goldenFiles_data();
    void goldenFiles();
    void writerIgnoresStoredCellCount();
    void everyCutFileIsRefused();
    void bytesPastTheLayoutAreIgnored();
    void textsCountShiftJisBytes();
    void textWithoutShiftJisFormIsQuestionMark();
    void overlongTextIsRefused();
    void fileNames_data();
    void fileNames();
    void loadLooksBesideTheProgramFirst();
    void saveFallsBackWhenTheFolderCannotBeWritten();
    void loadErrors();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void twips_data();
    void twips();
    void placesOffTheScreensArePulledBack_data();
    void placesOffTheScreensArePulledBack();
};

void TestSettingsFile::goldenFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("full");
    QTest::newRow("defaults, every text empty") << golden("defaults.in4") << 320 << false;
    QTest::newRow("every field changed") << golden("full.in4") << 451 << true;
}

void TestSettingsFile::goldenFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(bool, full);
    QCOMPARE(bytes.size(), size);
    const SettingsFile expected = full ? fullRecord() : defaultsRecord();
    compareRecords(SettingsCodec::fromBytes(bytes), expected);
    QCOMPARE(SettingsCodec::toBytes(expected), bytes);
}

void TestSettingsFile::writerIgnoresStoredCellCount() {
    // The count is read and dropped; the writer always writes 12.
    QByteArray bytes = golden("defaults.in4");
    bytes[246] = 7;
    const SettingsFile read = SettingsCodec::fromBytes(bytes);
    QCOMPARE(read.cellCount, qint16(7));
    QCOMPARE(SettingsCodec::toBytes(read), golden("defaults.in4"));
}

void TestSettingsFile::everyCutFileIsRefused() {
    const QByteArray bytes = golden("full.in4");
    for (int n = 0; n < bytes.size(); ++n) {
        const int error = errorOf([&] { SettingsCodec::fromBytes(bytes.left(n)); });
        if (error != ErrNo::InputPastEnd)
            QFAIL(qPrintable(QStringLiteral("cut at %1 gave error %2").arg(n).arg(error)));
    }
}

void TestSettingsFile::bytesPastTheLayoutAreIgnored() {
    QBuffer buffer;
    buffer.setData(golden("full.in4") + QByteArray("\xff\xff trailing", 11));
    buffer.open(QIODevice::ReadOnly);
    compareRecords(SettingsCodec::read(buffer), fullRecord());
    QCOMPARE(buffer.pos(), qint64(451));
}

void TestSettingsFile::textsCountShiftJisBytes() {
    SettingsFile f = defaultsRecord();
    f.options.values.FareDataFolder = QStringLiteral("運賃");
    const QByteArray bytes = SettingsCodec::toBytes(f);
    QCOMPARE(bytes.size(), 324);
    QCOMPARE(bytes.left(6), QByteArray("\x04\x00\x89\x5e\x92\xc0", 6));
}

void TestSettingsFile::textWithoutShiftJisFormIsQuestionMark() {
    SettingsFile f = defaultsRecord();
    f.options.values.ResetSound = QStringLiteral("a\u00e9b.wav"); // é has no code page 932 form
    const SettingsFile back = SettingsCodec::fromBytes(SettingsCodec::toBytes(f));
    QCOMPARE(back.options.values.ResetSound, QStringLiteral("a?b.wav"));
}

void TestSettingsFile::overlongTextIsRefused() {
    SettingsFile f = defaultsRecord();
    f.options.values.TicketPluginPath = QString(65535, QLatin1Char('x'));
    QCOMPARE(SettingsCodec::toBytes(f).size(), 320 + 65535);
    f.options.values.TicketPluginPath = QString(32768, QChar(0x904B)); // 運, two bytes each
    QCOMPARE(errorOf([&] { SettingsCodec::toBytes(f); }), ErrNo::Overflow);
}

void TestSettingsFile::fileNames_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/opt/mt"
                            << "/opt/mt/MT-12.in4";
    QTest::newRow("root keeps one separator") << "/"
                                              << "/MT-12.in4";
    QTest::newRow("drive root") << "C:\\"
                                << "C:\\MT-12.in4";
    QTest::newRow("trailing separator") << "/opt/mt/"
                                        << "/opt/mt/MT-12.in4";
}

void TestSettingsFile::fileNames() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(SettingsStore::fileName(folder, QStringLiteral("MT-12")), expected);
}

void TestSettingsFile::loadLooksBesideTheProgramFirst() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("prog"));
    QDir(dir.path()).mkdir(QStringLiteral("config"));
    const SettingsStore::Location at{dir.filePath(QStringLiteral("prog")), QStringLiteral("X"),
                                     dir.filePath(QStringLiteral("config"))};
    const QString beside = dir.filePath(QStringLiteral("prog/X.in4"));
    const QString config = dir.filePath(QStringLiteral("config/X.in4"));
    QCOMPARE(SettingsStore::loadPath(at), beside); // neither: beside, not found
    SettingsStore::save(config, defaultsRecord());
    QCOMPARE(SettingsStore::loadPath(at), config);
    SettingsStore::save(beside, fullRecord());
    QCOMPARE(SettingsStore::loadPath(at), beside); // both: beside wins
    compareRecords(SettingsStore::load(SettingsStore::loadPath(at)), fullRecord());
    // A renamed program looks for its own name only.
    const SettingsStore::Location renamed{at.programFolder, QStringLiteral("Y"), at.fallbackFolder};
    QCOMPARE(errorOf([&] { SettingsStore::load(SettingsStore::loadPath(renamed)); }),
             ErrNo::FileNotFound);
}

void TestSettingsFile::saveFallsBackWhenTheFolderCannotBeWritten() {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config/sub"));
    const SettingsStore::Location gone{dir.filePath(QStringLiteral("missing")), QStringLiteral("X"),
                                       config};
    QCOMPARE(SettingsStore::savePath(gone), config + QStringLiteral("/X.in4"));
    QVERIFY(QFileInfo(config).isDir());
    const SettingsStore::Location writable{dir.path(), QStringLiteral("X"), config};
    QCOMPARE(SettingsStore::savePath(writable), dir.filePath(QStringLiteral("X.in4")));
}

void TestSettingsFile::loadErrors() {
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.in4"));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(golden("defaults.in4").left(319));
    file.close();
    QCOMPARE(errorOf([] { SettingsStore::load(QString()); }), ErrNo::BadFileNameOrNumber);
    QCOMPARE(errorOf([&] { SettingsStore::load(dir.filePath(QStringLiteral("none.in4"))); }),
             ErrNo::FileNotFound);
    QCOMPARE(errorOf([&] { SettingsStore::load(dir.path()); }), ErrNo::PathFileAccess);
    QCOMPARE(errorOf([&] { SettingsStore::load(cut); }), ErrNo::InputPastEnd);
}

void TestSettingsFile::failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<int>("limit");
    QTest::newRow("nothing written") << 0;
    QTest::newRow("inside the first text") << 1;
    QTest::newRow("in the middle") << 200;
    QTest::newRow("one byte short") << 450;
}

void TestSettingsFile::failedSaveKeepsTheOldFile() {
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MT-12.in4"));
    SettingsStore::save(path, defaultsRecord());
    const auto failing = [limit](QIODevice &file) {
        return std::make_unique<FailDevice>(file, limit);
    };
    QCOMPARE(errorOf([&] { SettingsStore::save(path, fullRecord(), failing); }), ErrNo::DeviceIo);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("defaults.in4"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MT-12.in4")});
    // With room for every byte the same save goes through.
    const auto roomy = [](QIODevice &f) { return std::make_unique<FailDevice>(f, 451); };
    SettingsStore::save(path, fullRecord(), roomy);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("full.in4"));
}

void TestSettingsFile::twips_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("twips");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("671 px") << 671 << 10065;
    QTest::newRow("negative") << -8 << -120;
}

void TestSettingsFile::twips() {
    QFETCH(int, pixels);
    QFETCH(int, twips);
    QCOMPARE(WindowPlacement::toTwips(pixels), twips);
    QCOMPARE(WindowPlacement::fromTwips(twips), pixels);
    // Twips between two pixels round to the nearest one.
    QCOMPARE(WindowPlacement::fromTwips(twips + 7), pixels);
    QCOMPARE(WindowPlacement::fromTwips(twips + 8), pixels + 1);
}

void TestSettingsFile::placesOffTheScreensArePulledBack_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("screenCount");
    QTest::addColumn<QPoint>("expected");
    // Screen 1 is 1280 x 800 at (0, 0); screen 2 is 1280 x 1024 to its right.
    QTest::newRow("on the screen") << QRect(100, 100, 353, 173) << 1 << QPoint(100, 100);
    QTest::newRow("partly off") << QRect(1200, 700, 353, 173) << 1 << QPoint(927, 627);
    QTest::newRow("5 x 5 pixels left") << QRect(1275, 795, 529, 282) << 1 << QPoint(751, 518);
    QTest::newRow("above the top") << QRect(300, -20, 353, 173) << 1 << QPoint(300, 0);
    QTest::newRow("left of the left") << QRect(-1, 300, 353, 173) << 1 << QPoint(0, 300);
    QTest::newRow("on the right edge") << QRect(927, 627, 353, 173) << 1 << QPoint(927, 627);
    QTest::newRow("across both screens") << QRect(1100, 100, 353, 173) << 2 << QPoint(1100, 100);
    QTest::newRow("below the first, beside the second")
        << QRect(1100, 900, 353, 173) << 2 << QPoint(1280, 851);
    QTest::newRow("wider than the screen") << QRect(500, 700, 3000, 173) << 1 << QPoint(0, 627);
    QTest::newRow("taller than the screen") << QRect(1000, 300, 353, 2000) << 1 << QPoint(927, 0);
    QTest::newRow("from a larger screen") << QRect(2500, 300, 353, 173) << 1 << QPoint(927, 300);
    QTest::newRow("below and left") << QRect(-900, 2000, 353, 173) << 1 << QPoint(0, 627);
    QTest::newRow("on the second screen") << QRect(2000, 800, 353, 173) << 2 << QPoint(2000, 800);
    QTest::newRow("past the second screen") << QRect(2500, 900, 353, 173) << 2 << QPoint(2207, 851);
    QTest::newRow("second screen nearer") << QRect(3000, 100, 353, 173) << 2 << QPoint(2207, 100);
    QTest::newRow("larger than the screen") << QRect(5000, 5000, 3000, 2000) << 1 << QPoint(0, 0);
}

void TestSettingsFile::placesOffTheScreensArePulledBack() {
    QFETCH(QRect, frame);
    QFETCH(int, screenCount);
    QFETCH(QPoint, expected);
    QList<QRect> screens{QRect(0, 0, 1280, 800)};
    if (screenCount == 2)
        screens << QRect(1280, 0, 1280, 1024);
    QCOMPARE(WindowPlacement::reachable(frame, screens), expected);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
