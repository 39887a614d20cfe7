/*
 * Checks the exact command texts and pauses that SndApi hands to an MciDevice, with a recorder in
 * the device's place so that nothing is played. PlaySoundFile and CloseAllSounds fill the
 * recorder's two lists, and the tests compare these with whole expected lists, so order and
 * spelling both count. The player and its recorder live as long as the test object, and the
 * recording is emptied after each test function and each data row. The last test also follows a
 * program path through modelNumberOf to the channel name built from it.
 */
#include "base/ModelNumber.h"
#include "sound/mdlSndAPI.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Records the command texts and the pauses instead of playing.
struct RecordingDevice : MciDevice {
    QStringList sent;
    QList<int> sleeps;
    // Answers every command with 0, the MCI value for success, so the tests here cover only
    // commands that the device accepts.
    int send(const QString &c) override {
        sent << c;
        return 0;
    }
    // Returns at once, so a delay of 250 ms is checked without being waited for.
    void sleep(int ms) override { sleeps << ms; }
};
} // namespace

// The player's command texts, recorded instead of played.
class TestSndApi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void commands_data();
    void commands();
    void fileNameTravelsAsItIs();
    void closeAllSoundsClosesFourChannelsInOrder();
    void syncWaitsTheDelayAfterPlaying();
    void modelNumberNamesTheChannels_data();
    void modelNumberNamesTheChannels();

private:
    QTemporaryDir m_dir;
    RecordingDevice m_device;
    // Must stay below m_device: members are set up in the order of their declaration, and the
    // player is built on the recorder.
    SndApi m_api{m_device, QStringLiteral("MT-12")};
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestSndApi::initTestCase() {
    QVERIFY(m_dir.isValid());
    // One byte is enough content, as nothing is decoded here; what matters is that a file of that
    // name exists. The names vary the case of the ending, the kind, a trailing blank and letters
    // outside ASCII.
    for (const char *name :
         {"a.wav", "b.WAV", "c.Wav", "d.mid", "e.mp3", "f.wav ", "音.wav", "zoë한글.wav"}) {
        QFile f(path(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
}

void TestSndApi::cleanup() {
    // Assigning a fresh recorder empties both lists but keeps the same object, so m_api goes on
    // writing to the one the tests read.
    m_device = RecordingDevice{};
}

// An existing file first closes its channel, and a known ending then adds an open and the play.
// Played synchronously, that is one play with wait, three commands in all; asynchronously it is a
// stop and a play without wait, four in all.
void TestSndApi::commands_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<QStringList>("expected");
    const QString d = m_dir.path() + u'/';
    // Both values go in through one arg call, so a %2 inside the folder's path would not be taken
    // for a place to fill.
    auto openWave = [&](const QString &f, const QString &alias) {
        return QStringLiteral("open \"%1\" type waveaudio alias %2 wait").arg(d + f, alias);
    };
    const QStringList syncTail{QStringLiteral("play MT-12S1 from 0 wait")};
    const QStringList asyncTail{QStringLiteral("stop MT-12S1"),
                                QStringLiteral("play MT-12S1 from 0")};
    const QString close = QStringLiteral("close MT-12S1");

    QTest::newRow("wav sync") << d + QStringLiteral("a.wav") << true
                              << (QStringList{close, openWave(QStringLiteral("a.wav"),
                                                              QStringLiteral("MT-12S1"))} +
                                  syncTail);
    QTest::newRow("WAV async") << d + QStringLiteral("b.WAV") << false
                               << (QStringList{close, openWave(QStringLiteral("b.WAV"),
                                                               QStringLiteral("MT-12S1"))} +
                                   asyncTail);
    QTest::newRow("Wav sync") << d + QStringLiteral("c.Wav") << true
                              << (QStringList{close, openWave(QStringLiteral("c.Wav"),
                                                              QStringLiteral("MT-12S1"))} +
                                  syncTail);
    QTest::newRow("mid async")
        << d + QStringLiteral("d.mid") << false
        << (QStringList{
                close,
                QStringLiteral("open \"%1d.mid\" type sequencer alias MT-12S1 wait").arg(d)} +
            asyncTail);
    // The file exists but its ending is not handled: the channel is closed, and nothing is opened
    // in its place.
    QTest::newRow("mp3 closes only") << d + QStringLiteral("e.mp3") << true << QStringList{close};
    // The ending is taken before trimming: "av" is no known kind.
    QTest::newRow("trailing blank") << d + QStringLiteral("f.wav ") << false << QStringList{close};
    // Here not even the close is sent, so a sound already on that channel is left alone.
    QTest::newRow("missing file sends nothing")
        << d + QStringLiteral("none.wav") << true << QStringList{};
    QTest::newRow("empty name sends nothing") << QString() << false << QStringList{};
    QTest::newRow("folder sends nothing") << m_dir.path() << false << QStringList{};
}

void TestSndApi::commands() {
    QFETCH(QString, file);
    QFETCH(bool, sync);
    QFETCH(QStringList, expected);
    m_api.PlaySoundFile(file, QStringLiteral("S1"), sync, 0);
    QCOMPARE(m_device.sent, expected);
    // More than one expected command means that a sound was started, and that brings exactly one
    // pause. A close alone, or nothing, brings none.
    if (!expected.isEmpty() && expected.size() > 1)
        QCOMPARE(m_device.sleeps, QList<int>{0}); // Sleep(delay) or Sleep(0), once
    else
        QVERIFY(m_device.sleeps.isEmpty());
}

void TestSndApi::fileNameTravelsAsItIs() {
    // Japanese and letters code page 932 has no byte for reach the device unchanged.
    for (const QString &name : {QStringLiteral("音.wav"), QStringLiteral("zoë한글.wav")}) {
        // cleanup runs only after the whole function, so the second name would otherwise find
        // eight commands instead of four.
        m_device.sent.clear();
        const QString file = path(name);
        m_api.PlaySoundFile(file, QStringLiteral("S3"), false, 0);
        QCOMPARE(m_device.sent.size(), 4);
        QCOMPARE(m_device.sent.at(1),
                 QStringLiteral("open \"%1\" type waveaudio alias MT-12S3 wait").arg(file));
    }
}

void TestSndApi::closeAllSoundsClosesFourChannelsInOrder() {
    m_api.CloseAllSounds();
    QCOMPARE(m_device.sent,
             (QStringList{QStringLiteral("close MT-12S1"), QStringLiteral("close MT-12S2"),
                          QStringLiteral("close MT-12S3"), QStringLiteral("close MT-12S4")}));
    QCOMPARE(m_api.SoundAlias(QStringLiteral("S4")), QStringLiteral("MT-12S4"));
    // The channels are named after the model number the player was given.
    RecordingDevice other;
    // A second player on its own recorder keeps its commands apart from those of m_api.
    SndApi dotted(other, QStringLiteral("LK-400.v2"));
    dotted.CloseAllSounds();
    QCOMPARE(other.sent.first(), QStringLiteral("close LK-400.v2S1"));
}

void TestSndApi::syncWaitsTheDelayAfterPlaying() {
    m_api.PlaySoundFile(path(QStringLiteral("a.wav")), QStringLiteral("S2"), true, 250);
    QCOMPARE(m_device.sent.last(), QStringLiteral("play MT-12S2 from 0 wait"));
    QCOMPARE(m_device.sleeps, QList<int>{250});
}

void TestSndApi::modelNumberNamesTheChannels_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("model");
    QTest::newRow("plain") << "/opt/bus/MT-12"
                           << "MT-12";
    // The name is not cut at its last dot: LK-400.v2 stays whole.
    QTest::newRow("dot in the name") << "/opt/bus/LK-400.v2"
                                     << "LK-400.v2";
    QTest::newRow("two dots") << "./LK.400.v2"
                              << "LK.400.v2";
#ifdef Q_OS_WIN
    // On Windows the .exe ending goes, whatever its case; the next row shows that only this one
    // ending is taken off.
    QTest::newRow("exe") << "C:/bus/LK-400.EXE"
                         << "LK-400";
    QTest::newRow("dot before exe") << "C:/bus/LK-400.v2.exe"
                                    << "LK-400.v2";
#else
    QTest::newRow("exe is part of the name here") << "/opt/bus/LK-400.exe"
                                                  << "LK-400.exe";
#endif
}

void TestSndApi::modelNumberNamesTheChannels() {
    QFETCH(QString, program);
    QFETCH(QString, model);
    QCOMPARE(modelNumberOf(program), model);
    RecordingDevice device;
    // The name goes on into a player, as /opt/bus/MT-12 gives MT-12 and then the channel MT-12S2.
    SndApi api(device, modelNumberOf(program));
    QCOMPARE(api.SoundAlias(QStringLiteral("S2")), model + QStringLiteral("S2"));
}

QTEST_GUILESS_MAIN(TestSndApi)
#include "tst_sndapi.moc"
