/*
 * Tests the announcement tape from the bytes of a list up to the buttons of its group. Each test
 * gets a fresh TapeGroup whose engine and sound port are fakes writing to one shared log, so the
 * order of sounds, speech and row steps can be compared as plain strings. A typical test writes a
 * list file to a temporary folder, calls InitSpeech, then LoadAnnouncementList, clears the log,
 * moves the tape and compares the log. InitSpeech has to come first, because a tape without an
 * engine loads no list.
 */
#include "base/OsInfo.h"
#include "console/TapeGroup.h"
#include "sound/AnnouncementList.h"
#include "sound/mdlK_Tape.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the tape asks of its engine.
class FakeEngine : public SpeechEngine {
public:
    QStringList *log;
    // Returned by status() whatever was spoken. A test sets kError here to imitate an engine that
    // fails although speak() returned true.
    qint32 result = kSpeaking;
    explicit FakeEngine(QStringList *l) : log(l) {}
    bool speak(const QString &text) override {
        *log << QStringLiteral("speak ") + text;
        return true;
    }
    void stop() override { *log << QStringLiteral("stop"); }
    qint32 status() const override { return result; }
    QStringList voices() const override { return {QStringLiteral("ja")}; }
    VoiceSettings settings() const override { return {}; }
    void setSettings(const VoiceSettings &) override {}
    void setReadingsFile(const QString &path) override { readings = path; }
    // The last path the tape handed over. The fake opens nothing, so the file need not exist.
    QString readings;
};

// Records the sounds the tape plays, in the same log as the engine.
struct RecordingSound : SoundPort {
    QStringList *log;
    explicit RecordingSound(QStringList *l) : log(l) {}
    // Logs one line such as "play f2.wav S2 1 0": file, suffix, sync as 1 or 0, then the delay.
    // The expected strings in the tests rely on this exact form.
    void PlaySoundFile(const QString &file, const QString &suffix, bool sync, int delay) override {
        *log << QStringLiteral("play %1 %2 %3 %4").arg(file, suffix).arg(int(sync)).arg(delay);
    }
};

// Takes text with bare "\n" only; a "\r\n" already present would become "\r\r\n".
QByteArray crlf(const char *text) {
    return QByteArray(text).replace("\n", "\r\n");
}

} // namespace

class TestTape : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void reader_data();
    void reader();
    void tenLinesThenFour();
    void missingFileKeepsTheOldList();
    void fileNameIgnoresCase();
    void readingsComeFromTheListsFolder();
    void groupStates();
    void vistaNeverSpeaks();
    void forwardAndBack();
    void soundChoice_data();
    void soundChoice();
    void engineErrorIsStopped();
    void sampleListsLoad();

private:
    void write(const QString &name, const QByteArray &bytes);
    SpeechEngineFactory engine();
    // A tape group on the recording sound and this suite's settings; a row
    // that steps the display logs "forward" or "back".
    std::unique_ptr<TapeGroup> group(const QString &osName);
    // Shared by all tests and not emptied between them, so each test writes lists under route
    // numbers of its own. Routes 8 and 77 must stay unwritten, since tests use them as missing
    // lists.
    QTemporaryDir m_dir;
    QStringList m_log;
    RecordingSound m_sound{&m_log};
    std::unique_ptr<TapeGroup> m_group;
    // The tape sees later changes to these settings: tests set Rule and Sync after the group is
    // built and expect the next move to follow them.
    PreBroadcastSoundOptions m_settings;
    // Not owned. It points into the tape that last asked the factory for an engine and is good
    // only while that tape lives.
    FakeEngine *m_engine = nullptr;
};

void TestTape::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// The folder keeps the file under the given name, replacing any earlier content. QVERIFY returns
// from this helper alone, so after a failed open the calling test is marked as failed but runs on.
void TestTape::write(const QString &name, const QByteArray &bytes) {
    QFile f(m_dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Qt Test runs this before each test function and again before each data row, so no log entry,
// setting or tape position carries over. The flag files are numbered from 1 in the lists: flag 1
// picks f1.wav and flag 3 picks f3.mid.
void TestTape::init() {
    m_log.clear();
    m_settings = PreBroadcastSoundOptions{};
    m_settings.AlwaysFile = QStringLiteral("always.wav");
    m_settings.FlagFiles = {QStringLiteral("f1.wav"), QStringLiteral("f2.wav"),
                            QStringLiteral("f3.mid")};
    m_group = group(QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
}

SpeechEngineFactory TestTape::engine() {
    return [this] {
        auto e = std::make_unique<FakeEngine>(&m_log);
        // Taken before the return, which moves ownership to the tape and leaves no other way to
        // reach the fake.
        m_engine = e.get();
        return e;
    };
}

std::unique_ptr<TapeGroup> TestTape::group(const QString &osName) {
    // The system name is captured by value because the tape may ask for it after this function has
    // returned and the caller's string is gone.
    auto g =
        std::make_unique<TapeGroup>(m_sound, m_settings, engine(), [osName] { return osName; });
    connect(&g->tape(), &KTape::stepRequested, this, [this](StepDirection d) {
        m_log << (d == StepDirection::Forward ? QStringLiteral("forward") : QStringLiteral("back"));
    });
    return g;
}

// The row count is expected for failed loads too, where it still equals the number of lines. A
// failed load with an empty lastText has no row contents to compare, so its two flag columns are
// ignored.
void TestTape::reader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("lastText"); // of the last row read
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("sound");
    QTest::newRow("three fields a line") << crlf("a,1,2\nb,0,3\n") << true << 2 << "b" << 0 << 3;
    QTest::newRow("quoted comma") << crlf("\"次は、駅前, です\",1,1\n") << true << 1
                                  << QStringLiteral("次は、駅前, です") << 1 << 1;
    // These flags are the limits of a signed 16-bit number and still load, while 40000 in a later
    // case does not.
    QTest::newRow("no final line end")
        << QByteArray("a,1,1\r\nb,-32768,32767") << true << 2 << "b" << -32768 << 32767;
    QTest::newRow("blanks around fields") << crlf(" a , 1 , 2 \n") << true << 1 << "a" << 1 << 2;
    QTest::newRow("empty flags read as 0") << crlf("a,,\n") << true << 1 << "a" << 0 << 0;
    QTest::newRow("flag out of range") << crlf("a,1,1\nb,40000,1\n") << false << 2 << "" << 0 << 0;
    QTest::newRow("flag not a number") << crlf("a,1,1\nb,x,1\n") << false << 2 << "" << 0 << 0;
    // One line gives a row count of 1, but its six fields make two records. The load fails, yet
    // the first record, a,1,1, is already in row 1.
    QTest::newRow("more records than lines")
        << crlf("a,1,1,b,0,0\n") << false << 1 << "a" << 1 << 1;
    QTest::newRow("record cut by the end") << crlf("a,1\nb,0\n") << false << 2 << "" << 0 << 0;
    QTest::newRow("empty file") << QByteArray() << false << 0 << "" << 0 << 0;
}

void TestTape::reader() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    QFETCH(int, rowCount);
    QFETCH(QString, lastText);
    QFETCH(int, advance);
    QFETCH(int, sound);
    AnnouncementList list;
    // A stale position, to show that reading sets it back to 0 even when the load fails.
    list.currentRow = 5;
    // The test data holds this text as UTF-8, whereas the reader gets it in the double-byte
    // encoding of the list files. The expected text stays Unicode, so the row passes only if the
    // reader decodes the bytes. Rows without the text are unchanged.
    bytes = QByteArray(bytes).replace("次は、駅前, です",
                                      "\x8e\x9f\x82\xcd\x81\x41\x89\x77\x91\x4f, \x82\xc5\x82\xb7");
    QCOMPARE(readAnnouncementList(bytes, list) == ListLoad::Loaded, loaded);
    QCOMPARE(list.rowCount, rowCount);
    QCOMPARE(list.currentRow, 0);
    if (loaded || !lastText.isEmpty()) {
        // After a good load the last row is compared, which shows that reading reached the end.
        // After a failed one only row 1 can be relied on.
        const AnnouncementRow r = list.row(loaded ? rowCount : 1);
        QCOMPARE(r.Text, lastText);
        QCOMPARE(int(r.AdvanceFlag), advance);
        QCOMPARE(int(r.SoundFlag), sound);
    }
    QCOMPARE(list.row(0).Text, QString()); // outside 1 .. row count
    QCOMPARE(int(list.row(rowCount + 1).AdvanceFlag), 0);
}

void TestTape::tenLinesThenFour() {
    QByteArray ten, four;
    for (int i = 1; i <= 10; ++i)
        ten += "r" + QByteArray::number(i) + ",0,0\r\n";
    for (int i = 1; i <= 4; ++i)
        four += "s" + QByteArray::number(i) + ",0,0\r\n";
    write(QStringLiteral("10tp.csv"), ten);
    write(QStringLiteral("4tp.csv"), four);
    KTape &t = m_group->tape();
    t.InitSpeech();
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("10"));
    QCOMPARE(t.list().rowCount, 10);
    // The folder is given with a trailing slash here and without one above; both must find the
    // file.
    t.LoadAnnouncementList(m_dir.path() + u'/', QStringLiteral("4"));
    QCOMPARE(t.list().rowCount, 4);
    QCOMPARE(t.list().row(4).Text, QStringLiteral("s4"));
    // Row 5 held "r5" in the longer list, so an empty text shows that nothing of it remains
    // visible.
    QCOMPARE(t.list().row(5).Text, QString());
}

void TestTape::missingFileKeepsTheOldList() {
    write(QStringLiteral("7tp.csv"), crlf("a,0,1\nb,1,2\n"));
    KTape &t = m_group->tape();
    t.InitSpeech();
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("7"));
    // Moves from row 0 to row 1. Any successful load would set the position back to 0, so the 1
    // checked below shows that the old list was left alone.
    t.TapeForward();
    QVERIFY(t.groupEnabled());
    // No list exists for route 8. Rows and position survive, but the group is disabled, so the old
    // list cannot be played from the buttons.
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("8"));
    QCOMPARE(t.list().rowCount, 2);
    QCOMPARE(t.list().currentRow, 1);
    QCOMPARE(t.list().row(2).Text, QStringLiteral("b"));
    QVERIFY(!t.groupEnabled());
    QVERIFY(!m_group->isEnabled());
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("../7")); // never leaves the folder
    QCOMPARE(t.list().currentRow, 1);
}

void TestTape::fileNameIgnoresCase() {
    write(QStringLiteral("12TP.CSV"), crlf("upper,0,0\n"));
    write(QStringLiteral("13tp.csv"), crlf("exact,0,0\n"));
    // Differs from the file above only in case, so this test needs a file system that keeps both
    // names apart.
    write(QStringLiteral("13TP.csv"), crlf("other,0,0\n"));
    AnnouncementList list;
    QCOMPARE(loadAnnouncementListFile(m_dir.path(), QStringLiteral("12"), list), ListLoad::Loaded);
    QCOMPARE(list.row(1).Text, QStringLiteral("upper"));
    QCOMPARE(loadAnnouncementListFile(m_dir.path(), QStringLiteral("13"), list), ListLoad::Loaded);
    QCOMPARE(list.row(1).Text, QStringLiteral("exact")); // the exact name comes first
}

void TestTape::readingsComeFromTheListsFolder() {
    // Each reset hands the engine the readings table beside the lists, even
    // when the route has no list of its own.
    KTape tape(m_sound, m_settings, engine(),
               [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); });
    tape.InitSpeech();
    QVERIFY(m_engine);
    tape.LoadAnnouncementList(m_dir.path(), QStringLiteral("77"));
    QCOMPARE(QFileInfo(m_engine->readings).absoluteFilePath(),
             QFileInfo(m_dir.filePath(QStringLiteral("readings.txt"))).absoluteFilePath());
    // An empty folder gives a path relative to the working directory, not to the folder used
    // before.
    tape.LoadAnnouncementList(QString(), QStringLiteral("77"));
    QCOMPARE(QFileInfo(m_engine->readings).absoluteFilePath(),
             QFileInfo(QStringLiteral("readings.txt")).absoluteFilePath());
}

void TestTape::groupStates() {
    TapeGroup &g = *m_group;
    auto *back = g.findChild<QPushButton *>(QStringLiteral("cmdTapeBack"));
    auto *next = g.findChild<QPushButton *>(QStringLiteral("cmdTapeNext"));
    auto *stop = g.findChild<QPushButton *>(QStringLiteral("cmdTapeStop"));
    auto *set = g.findChild<QPushButton *>(QStringLiteral("cmdTapeSet"));
    QVERIFY(back && next && stop && set);
    QCOMPARE(g.objectName(), QStringLiteral("grpK_Tape"));
    QCOMPARE(back->text(), QStringLiteral("戻し"));
    QCOMPARE(next->text(), QStringLiteral("送り"));
    QCOMPARE(stop->text(), QStringLiteral("■"));
    QCOMPARE(set->text(), QStringLiteral("調整"));
    QCOMPARE(next->geometry(), QRect(44, 15, 38, 46));
    QCOMPARE(set->geometry(), QRect(44, 62, 38, 20));
    QCOMPARE(next->palette().color(QPalette::Button), QColor(0, 192, 0));
    QCOMPARE(g.palette().color(QPalette::Window), QColor(150, 150, 150));
    // At start: unusable, all disabled.
    QCOMPARE(g.title(), QStringLiteral("音合使用不可"));
    QVERIFY(!g.isEnabled() && !next->isEnabled());

    g.tape().InitSpeech();
    QCOMPARE(g.title(), QStringLiteral("音合使用可"));
    QVERIFY(g.isEnabled());
    QVERIFY(!back->isEnabled() && !next->isEnabled() && !stop->isEnabled() && !set->isEnabled());

    // InitSpeech enables the group box but leaves its four buttons disabled; they become usable
    // once a list is loaded.
    write(QStringLiteral("5tp.csv"), crlf("a,0,0\n"));
    g.tape().LoadAnnouncementList(m_dir.path(), QStringLiteral("5"));
    QVERIFY(back->isEnabled() && next->isEnabled() && stop->isEnabled() && set->isEnabled());

    // The display clear and its release.
    g.tape().setGroupEnabled(false);
    QVERIFY(!next->isEnabledTo(nullptr) || !g.isEnabled());
    // SpeechAvailable() is passed instead of true so that a release cannot enable the group where
    // speech is missing. Here it is true, and the buttons return without another load.
    g.tape().setGroupEnabled(g.tape().SpeechAvailable());
    QVERIFY(g.isEnabled() && next->isEnabled());

    // Buttons reach the tape; the settings dialog gets its title and owner.
    QWidget owner;
    g.setDialogOwner(&owner);
    QString title;
    QWidget *seenOwner = nullptr;
    // The runner stands in for the real dialog, which would wait for a user. It captures locals by
    // reference, so the settings button must not be clicked after this test ends.
    g.setSettingsDialogRunner([&](QWidget *o, SpeechEngine *, const QString &t) {
        seenOwner = o;
        title = t;
    });
    QTest::mouseClick(set, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("音声の調節"));
    QCOMPARE(seenOwner, &owner);
    m_log.clear();
    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(m_log, QStringList{QStringLiteral("stop")});
    m_log.clear();
    QTest::mouseClick(next, Qt::LeftButton);
    // The sound is played first, then any running speech is stopped, then the row is spoken. Its
    // advance flag is 0, so no step follows. The extra parentheses keep the commas of the list
    // from splitting the macro's arguments.
    QCOMPARE(m_log, (QStringList{QStringLiteral("play always.wav S3 1 0"), QStringLiteral("stop"),
                                 QStringLiteral("speak a")}));
}

void TestTape::vistaNeverSpeaks() {
    write(QStringLiteral("6tp.csv"), crlf("a,0,0\n"));
    const std::unique_ptr<TapeGroup> vista = group(QStringLiteral("Windows Vista"));
    KTape &t = vista->tape();
    t.InitSpeech();
    QVERIFY(!t.SpeechAvailable());
    QVERIFY(!t.engine());
    // The file exists and is well formed, so a row count of 0 shows that the load was skipped for
    // want of speech.
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("6"));
    QCOMPARE(t.list().rowCount, 0);
    // Anything else than that exact name may speak; ours never matches it.
    QVERIFY(GetOsInfo() != QLatin1String("Windows Vista"));
    QVERIFY(!GetOsInfo().isEmpty());

    // A factory that yields no engine must end in the same unusable state as the excluded system,
    // even though the system name allows speech.
    KTape noEngine(
        m_sound, m_settings, [] { return std::unique_ptr<SpeechEngine>(); },
        [] { return QStringLiteral("Linux"); });
    noEngine.InitSpeech();
    QVERIFY(!noEngine.SpeechAvailable());
    QCOMPARE(noEngine.caption(), QStringLiteral("音合使用不可"));
}

void TestTape::forwardAndBack() {
    write(QStringLiteral("3tp.csv"), crlf("one,1,0\ntwo,0,0\nthree,1,0\n"));
    // With flag 0 in each row this rule plays no sound, which leaves only speech and steps in the
    // log.
    m_settings.Rule = PreBroadcastRule::ByFlag;
    KTape &t = m_group->tape();
    t.InitSpeech();
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("3"));

    // Right after a load, back speaks nothing, stays on row 1, and steps
    // back when row 1 asks for it.
    m_log.clear();
    // The position is 0 after the load. Back moves it to 1, and the advance flag of row 1 is 1, so
    // a step is logged without "stop" or "speak".
    t.TapeBack();
    QCOMPARE(t.list().currentRow, 1);
    QCOMPARE(m_log, QStringList{QStringLiteral("back")});

    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("3"));
    m_log.clear();
    t.TapeForward();
    QCOMPARE(m_log, (QStringList{QStringLiteral("stop"), QStringLiteral("speak one"),
                                 QStringLiteral("forward")}));
    t.TapeForward();
    t.TapeForward();
    QCOMPARE(t.list().currentRow, 3);
    // On the last row: nothing more is spoken, the step still runs.
    m_log.clear();
    // Row 3 has advance flag 1, so repeated presses at the end keep stepping the display.
    t.TapeForward();
    QCOMPARE(t.list().currentRow, 3);
    QCOMPARE(m_log, QStringList{QStringLiteral("forward")});
    m_log.clear();
    // The row arrived at decides about the step: row 2 has advance flag 0, so no "back" is logged
    // although row 3, which is left, has 1.
    t.TapeBack();
    QCOMPARE(m_log, (QStringList{QStringLiteral("stop"), QStringLiteral("speak two")}));
}

// Forward follows the rule and uses suffix S3. Back goes by the row's flag under both rules and
// uses S2: with "always" and flag 2, forward plays always.wav but back plays f2.wav. Flags outside
// 1 to 3, the number of flag files, play nothing.
void TestTape::soundChoice_data() {
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("forwardPlay"); // empty: none
    QTest::addColumn<QString>("backPlay");
    QTest::newRow("always, flag 2") << true << true << 2 << "play always.wav S3 1 0"
                                    << "play f2.wav S2 1 0";
    QTest::newRow("always, flag 0") << true << false << 0 << "play always.wav S3 0 0"
                                    << "";
    QTest::newRow("by flag 1") << false << true << 1 << "play f1.wav S3 1 0"
                               << "play f1.wav S2 1 0";
    QTest::newRow("by flag 3 async") << false << false << 3 << "play f3.mid S3 0 0"
                                     << "play f3.mid S2 0 0";
    QTest::newRow("by flag 0") << false << true << 0 << ""
                               << "";
    QTest::newRow("by flag 4") << false << true << 4 << ""
                               << "";
    QTest::newRow("by flag -1") << false << true << -1 << ""
                                << "";
}

void TestTape::soundChoice() {
    QFETCH(bool, always);
    QFETCH(bool, sync);
    QFETCH(int, flag);
    QFETCH(QString, forwardPlay);
    QFETCH(QString, backPlay);
    const QByteArray f = QByteArray::number(flag);
    write(QStringLiteral("9tp.csv"), "x," + f + "\r\ny,0," + f + "\r\nz,0," + f + "\r\n");
    write(QStringLiteral("9tp.csv"), "x,0," + f + "\r\ny,0," + f + "\r\nz,0," + f + "\r\n");
    m_settings.Rule = always ? PreBroadcastRule::Always : PreBroadcastRule::ByFlag;
    m_settings.Sync = sync;
    KTape &t = m_group->tape();
    t.InitSpeech();
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("9"));
    // Two moves reach row 2, so the logged third move speaks z and the move back speaks y. Neither
    // touches the ends of the list, where speech is left out.
    t.TapeForward();
    t.TapeForward();
    m_log.clear();
    t.TapeForward();
    QStringList expected;
    if (!forwardPlay.isEmpty())
        expected << forwardPlay;
    expected << QStringLiteral("stop") << QStringLiteral("speak z");
    QCOMPARE(m_log, expected); // the sound comes before the announcement
    m_log.clear();
    t.TapeBack();
    expected.clear();
    if (!backPlay.isEmpty())
        expected << backPlay;
    expected << QStringLiteral("stop") << QStringLiteral("speak y");
    QCOMPARE(m_log, expected);
}

void TestTape::engineErrorIsStopped() {
    write(QStringLiteral("2tp.csv"), crlf("a,1,0\n"));
    KTape &t = m_group->tape();
    t.InitSpeech();
    // Set after InitSpeech, because only then does m_engine point to this tape's engine.
    m_engine->result = SpeechEngine::kError;
    t.LoadAnnouncementList(m_dir.path(), QStringLiteral("2"));
    m_log.clear();
    // The second "stop" in the expected log answers the error status after speaking. The step
    // still runs, so a failing engine does not hold up the display.
    t.TapeForward();
    QCOMPARE(m_log, (QStringList{QStringLiteral("play always.wav S3 1 0"), QStringLiteral("stop"),
                                 QStringLiteral("speak a"), QStringLiteral("stop"),
                                 QStringLiteral("forward")}));
}

// Checks the lists in the source tree itself, so an edit there that breaks the format, leaves a
// text empty or changes the number of steps fails here.
void TestTape::sampleListsLoad() {
    for (const char *route : {"1", "2"}) {
        AnnouncementList list;
        QCOMPARE(
            loadAnnouncementListFile(QStringLiteral(MT_SOURCE_DATA), QLatin1String(route), list),
            ListLoad::Loaded);
        int steps = 0;
        for (int r = 1; r <= list.rowCount; ++r) {
            QVERIFY(!list.row(r).Text.isEmpty());
            // The comparison adds 1 for a row that steps the display and 0 for any other flag
            // value.
            steps += list.row(r).AdvanceFlag == 1;
        }
        QCOMPARE(steps, 24); // fits a route of 25 stops or more
        QVERIFY(list.row(1).Text.contains(QStringLiteral("系統")));
    }
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTape)
#include "tst_tape.moc"
