// The settings file's bytes, read and written against files whose bytes were
// worked out by hand (tests/data/settings/*.in4.txt explains every byte).
#include "ErrorOf.h"
#include "FailDevice.h"
#include "GoldenFiles.h"

#include "base/AppError.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlacement.h"

#include "ScratchMount.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks three things: that the codec turns a record into exact bytes and back, that the store
// picks the right file and replaces it without losing the old one, and that window places convert
// and stay on a screen. The two record builders give the values that belong to the two golden
// files, and later tests save one record over the other so that the file's content tells which
// save went through. Tests ask the store for a path first and then hand that path to save or load,
// since choosing a place and using it are separate steps. Errors arrive as exceptions, which
// errorOf turns into numbers, with 0 for none.
const GoldenFolder golden{"settings"};

// The options of a first start, every text empty.
SettingsFile defaultsRecord() {
    SettingsFile f;
    OptionRecord &r = f.options;
    r.values = Options();
    // In each radio group exactly one button is on. The record keeps every button's state, not the
    // index of the chosen one, so both halves of a pair have to be set.
    r.PanelAssign = {RadioOn, RadioOff};
    r.PanelSources.fill({RadioOn, RadioOff});
    r.StepRule = {RadioOn, RadioOff};
    r.StepSync = {RadioOff, RadioOn};
    r.PreBroadcastRule = {RadioOn, RadioOff};
    r.PreBroadcastSync = {RadioOn, RadioOff};
    r.TicketDate = {RadioOn, RadioOff, RadioOff};
    // 10065 is in twips, the value that twips_data pairs with 671 pixels at 15 twips each.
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
    // The bytes within each colour differ, so a swapped byte order cannot pass unnoticed.
    o.TicketNumberColors = {0x030201, 0x302010, 0x8000FF};
    o.TicketNumberStyle = 11;
    o.TicketNumberZeroPad = 1;
    r.PanelAssign = {RadioOff, RadioOn};
    r.PanelSources.fill({RadioOff, RadioOn});
    // The half-width kana take one byte each in Shift-JIS, so this name counts 3 + 4 + 4 = 11
    // bytes, while the full-width names elsewhere take two bytes a character.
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
    // Each colour gets three bytes found in no other entry of this loop: entry 0 is 0x201000,
    // entry 1 is 0x211101, entry 15 is 0x2F1F0F. A shifted or swapped entry therefore shows.
    for (int i = 0; i < 16; ++i)
        f.customColours[size_t(i)] = Colour(i | (16 + i) << 8 | (32 + i) << 16);
    f.customColours[16] = 0xEFCDAB;
    // 3 and 4 have no common factor, so the twelve pairs of k % 3 and k % 4 are all different and
    // two exchanged cells are noticed. Cell 5, for example, is {2, 1, 1}.
    for (int k = 0; k < 12; ++k)
        f.cells[size_t(k)] = {qint16(k % 3), qint16(k % 4), qint16(k % 4)};
    return f;
}

// Leaves cellCount out of the comparison. A failed check returns from this helper only: the test
// is marked as failed, but its caller runs on with the next line.
void compareRecords(const SettingsFile &a, const SettingsFile &b) {
    QVERIFY(a.options == b.options);
    QCOMPARE(a.customColours, b.customColours);
    QVERIFY(a.controlPanel == b.controlPanel);
    QCOMPARE(a.panelWindow.Left, b.panelWindow.Left);
    QCOMPARE(a.panelWindow.Top, b.panelWindow.Top);
    QVERIFY(a.cells == b.cells);
}

} // namespace

// Qt Test runs the slots in the order declared here and calls a slot once for each row of the
// _data slot of the same name. The tests that write files make their own temporary folder or
// mount, so none depends on what another left behind.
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
    void installedPrograms_data();
    void installedPrograms();
    void aLinkIntoTheSystemIsInstalled();
    void installedProgramNeverWritesBesideItself();
    void loadReadsWhereTheSaveWrites();
    void readOnlyFolderReadsTheConfigurationFolder();
    void saveFallsBackWhenTheFolderCannotBeWritten();
    void loadErrors();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void whatTheNameHoldsDecidesTheSave_data();
    void whatTheNameHoldsDecidesTheSave();
    void leftoversOfACutSaveGo();
    void twips_data();
    void twips();
    void placesOffTheScreensArePulledBack_data();
    void placesOffTheScreensArePulledBack();
};

void TestSettingsFile::goldenFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("full");
    // The size is given apart from the bytes, so a golden file that was damaged or edited fails on
    // its length before any field is compared.
    QTest::newRow("defaults, every text empty") << golden("defaults.in4") << 320 << false;
    QTest::newRow("every field changed") << golden("full.in4") << 451 << true;
}

void TestSettingsFile::goldenFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(bool, full);
    QCOMPARE(bytes.size(), size);
    const SettingsFile expected = full ? fullRecord() : defaultsRecord();
    // Reading and writing are each held against the golden bytes. A plain round trip would let the
    // same mistake in reader and writer cancel out.
    compareRecords(SettingsCodec::fromBytes(bytes), expected);
    QCOMPARE(SettingsCodec::toBytes(expected), bytes);
}

void TestSettingsFile::writerIgnoresStoredCellCount() {
    // The count is read and dropped; the writer always writes 12.
    QByteArray bytes = golden("defaults.in4");
    // Offset 246 is the low byte of the little-endian count, and holds only while the texts are
    // empty: the first text stands at the start of the file, so any character in it would move the
    // count.
    bytes[246] = 7;
    const SettingsFile read = SettingsCodec::fromBytes(bytes);
    QCOMPARE(read.cellCount, qint16(7));
    QCOMPARE(SettingsCodec::toBytes(read), golden("defaults.in4"));
}

void TestSettingsFile::everyCutFileIsRefused() {
    const QByteArray bytes = golden("full.in4");
    // Cuts at every length from 0 to 450. The empty file is included, and so are cuts inside a
    // number, inside a text's count and inside the text itself.
    for (int n = 0; n < bytes.size(); ++n) {
        const int error = errorOf([&] { SettingsCodec::fromBytes(bytes.left(n)); });
        if (error != ErrNo::InputPastEnd)
            QFAIL(qPrintable(QStringLiteral("cut at %1 gave error %2").arg(n).arg(error)));
    }
}

void TestSettingsFile::bytesPastTheLayoutAreIgnored() {
    QBuffer buffer;
    // The length 11 is two 0xFF bytes plus the nine characters of " trailing".
    buffer.setData(golden("full.in4") + QByteArray("\xff\xff trailing", 11));
    buffer.open(QIODevice::ReadOnly);
    compareRecords(SettingsCodec::read(buffer), fullRecord());
    // The reader stops right behind the layout and does not drain the device, so a caller finds
    // the remaining bytes still unread.
    QCOMPARE(buffer.pos(), qint64(451));
}

void TestSettingsFile::textsCountShiftJisBytes() {
    SettingsFile f = defaultsRecord();
    f.options.values.FareDataFolder = QStringLiteral("運賃");
    const QByteArray bytes = SettingsCodec::toBytes(f);
    // Two characters, but four bytes: 320 + 4. Counting characters would write 2 and make a reader
    // take the rest of the text for the next field.
    QCOMPARE(bytes.size(), 324);
    // The count comes first, low byte first, as 04 00; then 89 5E for 運 and 92 C0 for 賃.
    QCOMPARE(bytes.left(6), QByteArray("\x04\x00\x89\x5e\x92\xc0", 6));
}

void TestSettingsFile::textWithoutShiftJisFormIsQuestionMark() {
    SettingsFile f = defaultsRecord();
    f.options.values.ResetSound = QStringLiteral("a\u00e9b.wav"); // é has no code page 932 form
    // Writing does not fail on such a character, so the loss shows only on reading back. One
    // character becomes one question mark and the rest of the text keeps its place.
    const SettingsFile back = SettingsCodec::fromBytes(SettingsCodec::toBytes(f));
    QCOMPARE(back.options.values.ResetSound, QStringLiteral("a?b.wav"));
}

void TestSettingsFile::overlongTextIsRefused() {
    SettingsFile f = defaultsRecord();
    // 65535 is the largest count that fits the two bytes in front of a text, so this length must
    // still be written whole.
    f.options.values.TicketPluginPath = QString(65535, QLatin1Char('x'));
    QCOMPARE(SettingsCodec::toBytes(f).size(), 320 + 65535);
    // Half as many characters, yet 32768 * 2 = 65536 bytes, one more than the count can hold. The
    // limit is on encoded bytes, and passing it raises an error rather than cutting the text or
    // wrapping the count to 0.
    f.options.values.TicketPluginPath = QString(32768, QChar(0x904B)); // 運, two bytes each
    QCOMPARE(errorOf([&] { SettingsCodec::toBytes(f); }), ErrNo::Overflow);
}

// A separator is added only where the folder does not already end in one, and a backslash counts
// as one on this platform too.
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

// A folder counts as installed when it is, or lies inside, /usr, /opt or the given install folder.
// Whole folder names are compared, not leading characters: /usrlocal is not in /usr, and binx is
// not in bin.
void TestSettingsFile::installedPrograms_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("installFolder");
    QTest::addColumn<bool>("installed");
    const QString home = QStringLiteral("/home/u");
    QTest::newRow("the system's programs") << "/usr/bin"
                                           << "/usr/local/bin" << true;
    QTest::newRow("the system itself") << "/usr"
                                       << "" << true;
    QTest::newRow("an add-on package") << "/opt/mirutoa/bin"
                                       << "" << true;
    QTest::newRow("a name that only starts alike") << "/usrlocal/bin"
                                                   << "" << false;
    QTest::newRow("another") << "/optics/bin"
                             << "" << false;
    QTest::newRow("a build tree") << home + QStringLiteral("/src/mt/build") << "/usr/local/bin"
                                  << false;
    QTest::newRow("a user's own prefix")
        << home + QStringLiteral("/.local/bin") << home + QStringLiteral("/.local/bin") << true;
    QTest::newRow("inside it") << home + QStringLiteral("/.local/bin/x")
                               << home + QStringLiteral("/.local/bin") << true;
    QTest::newRow("beside it") << home + QStringLiteral("/.local/binx")
                               << home + QStringLiteral("/.local/bin") << false;
    QTest::newRow("a build tree in that home")
        << home + QStringLiteral("/mt/build") << home + QStringLiteral("/.local/bin") << false;
    // Every absolute path lies under "/", so accepting it as an install folder would make each
    // build tree count as installed.
    QTest::newRow("a prefix of / is no folder") << home + QStringLiteral("/mt") << "/" << false;
    // Two empty names are equal, but an unknown program folder must not match an unknown install
    // folder.
    QTest::newRow("unnamed") << ""
                             << "" << false;
}

void TestSettingsFile::installedPrograms() {
    QFETCH(QString, programFolder);
    QFETCH(QString, installFolder);
    QFETCH(bool, installed);
    QCOMPARE(SettingsStore::isInstalled(programFolder, installFolder), installed);
}

void TestSettingsFile::aLinkIntoTheSystemIsInstalled() {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QFile::link(QStringLiteral("/usr/bin"), link));
    // The link's own path lies in the temporary folder, so this holds only if links are followed
    // before the folders are compared.
    QVERIFY(SettingsStore::isInstalled(link, QString()));
    // The counter-check: the folder around the link is not installed, so the answer above comes
    // from the link's target.
    QVERIFY(!SettingsStore::isInstalled(dir.path(), QString()));
}

void TestSettingsFile::installedProgramNeverWritesBesideItself() {
    // Whoever runs it, root included: /usr/bin can be written by root.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    const SettingsStore::Location system{QStringLiteral("/usr/bin"), QStringLiteral("X"), config};
    // No files are needed for this: the place is decided from the folder's name, before anyone
    // asks whether it could be written.
    QCOMPARE(SettingsStore::folder(system), config);
    QCOMPARE(SettingsStore::savePath(system), config + QStringLiteral("/X.in4"));
    QCOMPARE(SettingsStore::loadPath(system), config + QStringLiteral("/X.in4"));
    // Without a configuration folder, nowhere at all.
    const SettingsStore::Location nowhere{QStringLiteral("/usr/bin"), QStringLiteral("X"),
                                          QString()};
    // The empty path is how savePath reports that there is no place. Handed on to save it raises
    // an error, so the settings are not written to some file in the working folder.
    QCOMPARE(SettingsStore::savePath(nowhere), QString());
    QCOMPARE(errorOf([&] { SettingsStore::save(QString(), defaultsRecord()); }),
             ErrNo::BadFileNameOrNumber);

    // A stale file beside an installed program is never read, even when the
    // user has none yet.
    QDir(dir.path()).mkdir(QStringLiteral("installed"));
    const QString installed = dir.filePath(QStringLiteral("installed"));
    // save writes wherever its path points and does not ask whether the program is installed. That
    // rule lives in loadPath and savePath alone, which is why callers have to take their path from
    // them.
    SettingsStore::save(installed + QStringLiteral("/X.in4"), fullRecord());
    // The fourth member names the install folder. Giving the program's own folder there makes a
    // temporary folder count as installed.
    const SettingsStore::Location stale{installed, QStringLiteral("X"), config, installed};
    QCOMPARE(SettingsStore::loadPath(stale), config + QStringLiteral("/X.in4"));
    QCOMPARE(SettingsStore::savePath(stale), config + QStringLiteral("/X.in4"));
    QCOMPARE(errorOf([&] { SettingsStore::load(SettingsStore::loadPath(stale)); }),
             ErrNo::FileNotFound);
}

void TestSettingsFile::loadReadsWhereTheSaveWrites() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("prog"));
    const QString config = dir.filePath(QStringLiteral("config"));
    const SettingsStore::Location own{dir.filePath(QStringLiteral("prog")), QStringLiteral("X"),
                                      config};
    const QString beside = dir.filePath(QStringLiteral("prog/X.in4"));
    // A folder of the user's own: the file beside the program, for both.
    QCOMPARE(SettingsStore::loadPath(own), beside);
    QCOMPARE(SettingsStore::savePath(own), beside);
    QVERIFY(QDir().mkpath(config));
    SettingsStore::save(config + QStringLiteral("/X.in4"), defaultsRecord());
    // A file in the configuration folder exists by now while the one beside the program does not,
    // and the choice still does not change. Otherwise a user could load one file and save to
    // another.
    QCOMPARE(SettingsStore::loadPath(own), beside); // what a save never writes is not read
    // A renamed program looks for its own name only.
    SettingsStore::save(beside, fullRecord());
    // X.in4 lies in both folders at this point, so finding nothing shows that the name decides and
    // that no other settings file is taken instead.
    const SettingsStore::Location renamed{own.programFolder, QStringLiteral("Y"), config};
    QCOMPARE(errorOf([&] { SettingsStore::load(SettingsStore::loadPath(renamed)); }),
             ErrNo::FileNotFound);
}

void TestSettingsFile::readOnlyFolderReadsTheConfigurationFolder() {
    // Permission bits do not stop root from writing, so a folder that is closed to everyone takes
    // a read-only mount, and mounting needs root.
    if (!ScratchMount::available())
        QSKIP("needs root to mount a folder nobody can write");
    ScratchMount prog(64 * 1024);
    QVERIFY(prog.mounted());
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString beside = prog.filePath(QStringLiteral("X.in4"));
    // Has to come before makeReadOnly, since afterwards this file could not be put there.
    SettingsStore::save(beside, defaultsRecord());
    QVERIFY(prog.makeReadOnly());
    const SettingsStore::Location at{prog.path(), QStringLiteral("X"), config};
    // No file of the user's yet: the one beside the program to start from.
    QCOMPARE(SettingsStore::loadPath(at), beside);
    // The test never makes the configuration folder itself; the save below relies on savePath
    // having done so.
    const QString saved = SettingsStore::savePath(at);
    QCOMPARE(saved, config + QStringLiteral("/X.in4"));
    SettingsStore::save(saved, fullRecord());
    // From then on the user's own file.
    QCOMPARE(SettingsStore::loadPath(at), saved);
    compareRecords(SettingsStore::load(SettingsStore::loadPath(at)), fullRecord());
}

void TestSettingsFile::saveFallsBackWhenTheFolderCannotBeWritten() {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config/sub"));
    const SettingsStore::Location gone{dir.filePath(QStringLiteral("missing")), QStringLiteral("X"),
                                       config};
    QCOMPARE(SettingsStore::savePath(gone), config + QStringLiteral("/X.in4"));
    // savePath does more than compute a name: it creates the configuration folder, here two levels
    // deep, so that the save which follows finds it.
    QVERIFY(QFileInfo(config).isDir());
    const SettingsStore::Location writable{dir.path(), QStringLiteral("X"), config};
    // The configuration folder exists by now, but it is only a fallback: a program folder that can
    // be written still comes first.
    QCOMPARE(SettingsStore::savePath(writable), dir.filePath(QStringLiteral("X.in4")));
}

void TestSettingsFile::loadErrors() {
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.in4"));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte short of the 320 the layout needs, so the file opens normally and fails only at its
    // last field.
    file.write(golden("defaults.in4").left(319));
    file.close();
    QCOMPARE(errorOf([] { SettingsStore::load(QString()); }), ErrNo::BadFileNameOrNumber);
    QCOMPARE(errorOf([&] { SettingsStore::load(dir.filePath(QStringLiteral("none.in4"))); }),
             ErrNo::FileNotFound);
    // A folder exists under that name but cannot be read as a file, which is kept apart from a
    // name that holds nothing.
    QCOMPARE(errorOf([&] { SettingsStore::load(dir.path()); }), ErrNo::PathFileAccess);
    QCOMPARE(errorOf([&] { SettingsStore::load(cut); }), ErrNo::InputPastEnd);
}

// The limit is the number of bytes the device takes before it fails. full.in4 has 451, so 450
// breaks on the very last byte, and 1 breaks halfway through the first text's two-byte count.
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
    // save passes the device it is about to write through this function and writes to what comes
    // back, which lets the test break a write at a chosen byte without a damaged disk.
    const auto failing = [limit](QIODevice &file) {
        return std::make_unique<FailDevice>(file, limit);
    };
    QCOMPARE(errorOf([&] { SettingsStore::save(path, fullRecord(), failing); }), ErrNo::DeviceIo);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("defaults.in4"));
    // The old file must be alone in the folder: a failed save also removes what it had written so
    // far.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MT-12.in4")});
    // With room for every byte the same save goes through.
    const auto roomy = [](QIODevice &f) { return std::make_unique<FailDevice>(f, 451); };
    SettingsStore::save(path, fullRecord(), roomy);
    // A QFile that is already open refuses a second open, and the bytes have to be read afresh
    // after the save.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("full.in4"));
}

void TestSettingsFile::fullDiskKeepsTheOldFile() {
    if (!ScratchMount::available())
        QSKIP("needs root to mount a file system that fills up");
    ScratchMount disk(8 * 1024);
    QVERIFY(disk.mounted());
    const QString path = disk.filePath(QStringLiteral("MT-12.in4"));
    SettingsStore::save(path, defaultsRecord());
    // Filled only after the first save, so that a complete old file is there to be lost. The new
    // bytes need room of their own while the old ones are kept.
    disk.fill();
    // A full disk has its own error, apart from the DeviceIo that other write failures give.
    QCOMPARE(errorOf([&] { SettingsStore::save(path, fullRecord()); }), ErrNo::DiskFull);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("defaults.in4"));
    file.close();
    // Hidden files are listed too, so a leftover under a dotted name would show. Sorting by name
    // heeds case here, which puts the capital M before the small f.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("MT-12.in4"), QStringLiteral("filler")}));
    // With room again the same save goes through.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
    SettingsStore::save(path, fullRecord());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), golden("full.in4"));
}

void TestSettingsFile::whatTheNameHoldsDecidesTheSave_data() {
    QTest::addColumn<QString>("holds");
    QTest::addColumn<int>("error");
    // A link is followed and the file behind it is replaced. Whatever does not end in a regular
    // file is refused, a link to nothing included, although a plain name that holds nothing is
    // simply created.
    QTest::newRow("a link to a file") << "link file" << 0;
    QTest::newRow("a link to a link to a file") << "link link file" << 0;
    QTest::newRow("a link to a FIFO") << "link fifo" << ErrNo::PathFileAccess;
    QTest::newRow("a link to a folder") << "link folder" << ErrNo::PathFileAccess;
    QTest::newRow("a link to nothing") << "link nothing" << ErrNo::PathFileAccess;
    QTest::newRow("a FIFO") << "fifo" << ErrNo::PathFileAccess;
    QTest::newRow("a folder") << "folder" << ErrNo::PathFileAccess;
}

void TestSettingsFile::whatTheNameHoldsDecidesTheSave() {
    QFETCH(QString, holds);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MT-12.in4"));
    const QString target = dir.filePath(QStringLiteral("elsewhere/target"));
    // The target gets a folder of its own, so a link and what it points to never lie side by side.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    // The last word is what the name finally holds, the words before it the
    // links on the way.
    QStringList chain = holds.split(u' ');
    const QString kind = chain.takeLast();
    // Without links the thing is made under the settings name itself; with links it is made as the
    // target and the name leads to it. For "nothing" no branch below applies, and the link is left
    // dangling.
    QString made = chain.isEmpty() ? path : target;
    if (kind == QLatin1String("file"))
        SettingsStore::save(made, defaultsRecord());
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(made));
    // Built from the far end, so each link points at something already named. For "link link
    // file", i = 2 makes link2 pointing to the target, then i = 1 makes MT-12.in4 pointing to
    // link2.
    for (qsizetype i = chain.size(); i > 0; --i) {
        const QString link = i == 1 ? path : dir.filePath(QStringLiteral("link%1").arg(i));
        QVERIFY(QFile::link(made, link));
        made = link;
    }
    // A FIFO has to be recognised before it is opened for writing: with no reader at the other
    // end, an ordinary open would wait for ever and the test would hang.
    QCOMPARE(errorOf([&] { SettingsStore::save(path, fullRecord()); }), error);
    struct stat st {};
    if (error == 0) {
        // Replacing the link itself by a new file would also give the right bytes under this name,
        // but would cut the user's link and leave the real file old.
        QVERIFY(QFileInfo(path).isSymLink());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), golden("full.in4"));
        return;
    }
    // Left as it was.
    if (kind == QLatin1String("nothing")) {
        // The refused save must not have created the missing target through the link.
        QVERIFY(!QFileInfo::exists(target));
    } else {
        // stat follows links, so one check serves both the plain name and the name that leads
        // there through a link.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(kind == QLatin1String("fifo") ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    }
    // QDir::System is needed to list FIFOs and broken links as well. The filter looks for names
    // that go on after ".in4.", the form of a save's temporary file.
    for (const QString &folder : {dir.path(), dir.filePath(QStringLiteral("elsewhere"))})
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(u".in4."),
                 QStringList());
}

void TestSettingsFile::leftoversOfACutSaveGo() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MT-12.in4"));
    const auto make = [&](const char *name) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    // The form that is cleared away: the settings file's name, a dot and exactly six letters or
    // digits. These two are the only entries here that the save may remove.
    make("MT-12.in4.AbCdEf");
    make("MT-12.in4.x9Y8z7");
    make("MT-12.in4.AbCdE");   // not its pattern: kept
    make("MT-12.in4.AbCdEfG"); // nor this
    make("MT-12.in4.Ab-dEf");
    make("MT-12.in4.bak");
    make("MT-13.in4.AbCdEf");
    make("mine");
    // Link and folder both have names that fit the pattern, so what keeps them is that they are
    // not regular files. The link's target has to stay as well.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("mine")),
                        dir.filePath(QStringLiteral("MT-12.in4.LiNkEd"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("MT-12.in4.FoLdEr")));
    // Only root can give a file to another user. Root could also delete it, so its survival shows
    // that the owner is checked and not merely that the removal failed.
    if (::geteuid() == 0) {
        make("MT-12.in4.OtHeRs");
        QCOMPARE(
            ::chown(QFile::encodeName(dir.filePath(QStringLiteral("MT-12.in4.OtHeRs"))).constData(),
                    54321, 54321),
            0);
    }
    // Clearing up is part of an ordinary successful save; no separate call is made for it.
    SettingsStore::save(path, defaultsRecord());
    QStringList kept =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    QStringList expected{QStringLiteral("MT-12.in4"),
                         QStringLiteral("MT-12.in4.AbCdE"),
                         QStringLiteral("MT-12.in4.AbCdEfG"),
                         QStringLiteral("MT-12.in4.Ab-dEf"),
                         QStringLiteral("MT-12.in4.bak"),
                         QStringLiteral("MT-13.in4.AbCdEf"),
                         QStringLiteral("mine"),
                         QStringLiteral("MT-12.in4.LiNkEd"),
                         QStringLiteral("MT-12.in4.FoLdEr")};
    if (::geteuid() == 0)
        expected << QStringLiteral("MT-12.in4.OtHeRs");
    // The expected names stand in the order they were made, the folder's in its own sorting order,
    // so both are sorted before they are compared.
    kept.sort();
    expected.sort();
    QCOMPARE(kept, expected);
}

void TestSettingsFile::twips_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("twips");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("671 px") << 671 << 10065;
    // At 15 twips to the pixel, -8 * 15 = -120. A window left of or above the main screen has such
    // a place.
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

// The frame keeps its size and moves just far enough to fit. On screen 1, a 353 x 173 frame may
// start at most at 1280 - 353 = 927 and 800 - 173 = 627.
void TestSettingsFile::placesOffTheScreensArePulledBack_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("screenCount");
    QTest::addColumn<QPoint>("expected");
    // Screen 1 is 1280 x 800 at (0, 0); screen 2 is 1280 x 1024 to its right.
    QTest::newRow("on the screen") << QRect(100, 100, 353, 173) << 1 << QPoint(100, 100);
    // Both corners are past the limit, so both are pulled back: 1200 to 927 and 700 to 627. A
    // frame that still shows a few pixels is moved as well, as the next row has it.
    QTest::newRow("partly off") << QRect(1200, 700, 353, 173) << 1 << QPoint(927, 627);
    QTest::newRow("5 x 5 pixels left") << QRect(1275, 795, 529, 282) << 1 << QPoint(751, 518);
    QTest::newRow("above the top") << QRect(300, -20, 353, 173) << 1 << QPoint(300, 0);
    QTest::newRow("left of the left") << QRect(-1, 300, 353, 173) << 1 << QPoint(0, 300);
    // 927 + 353 is exactly 1280: touching the edge still counts as inside, so the frame must not
    // move by a pixel.
    QTest::newRow("on the right edge") << QRect(927, 627, 353, 173) << 1 << QPoint(927, 627);
    // No single screen holds this frame, but the two together cover it, so it stays.
    QTest::newRow("across both screens") << QRect(1100, 100, 353, 173) << 2 << QPoint(1100, 100);
    // The frame meets only screen 2, in its left part, and is fitted into that one: x rises to
    // 1280, and y drops to 1024 - 173 = 851.
    QTest::newRow("below the first, beside the second")
        << QRect(1100, 900, 353, 173) << 2 << QPoint(1280, 851);
    // A frame that cannot fit goes to the screen's left or top edge, so that its upper left corner
    // stays in reach and the overhang is on the far side.
    QTest::newRow("wider than the screen") << QRect(500, 700, 3000, 173) << 1 << QPoint(0, 627);
    QTest::newRow("taller than the screen") << QRect(1000, 300, 353, 2000) << 1 << QPoint(927, 0);
    QTest::newRow("from a larger screen") << QRect(2500, 300, 353, 173) << 1 << QPoint(927, 300);
    QTest::newRow("below and left") << QRect(-900, 2000, 353, 173) << 1 << QPoint(0, 627);
    QTest::newRow("on the second screen") << QRect(2000, 800, 353, 173) << 2 << QPoint(2000, 800);
    QTest::newRow("past the second screen") << QRect(2500, 900, 353, 173) << 2 << QPoint(2207, 851);
    // It touches neither screen, so the nearer one is used: 2560 - 353 = 2207. Falling back to the
    // first screen would give 927.
    QTest::newRow("second screen nearer") << QRect(3000, 100, 353, 173) << 2 << QPoint(2207, 100);
    QTest::newRow("larger than the screen") << QRect(5000, 5000, 3000, 2000) << 1 << QPoint(0, 0);
}

void TestSettingsFile::placesOffTheScreensArePulledBack() {
    QFETCH(QRect, frame);
    QFETCH(int, screenCount);
    QFETCH(QPoint, expected);
    // The screens are passed in as plain rectangles, so the result does not depend on the machine
    // and needs no display.
    QList<QRect> screens{QRect(0, 0, 1280, 800)};
    if (screenCount == 2)
        screens << QRect(1280, 0, 1280, 1024);
    QCOMPARE(WindowPlacement::reachable(frame, screens), expected);
}

// Starts a QCoreApplication without any GUI, which is enough because no test here opens a window.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
