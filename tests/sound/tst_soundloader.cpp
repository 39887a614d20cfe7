// The sound system is a run-time module: the program starts without it (no
// sound library in the process), the first sound loads it and is heard, and
// a missing or broken module leaves every sound failing quietly and no voice.
// This suite does not link the sound library, as the program does not.
#include "SoundServer.h"
#include "WavFixture.h"

#include "app/Simulator.h"
#include "console/frmCtl.h"
#include "reslib/Prompts.h"
#include "sound/MciCommand.h"
#include "sound/SoundLoader.h"
#include "sound/SpeechEngine.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr int kRate = 44100; // the rate of the test tones

// The sound stack's pieces mapped into this process.
QStringList soundStackMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    const QByteArray text = maps.readAll();
    QStringList found;
    for (const char *lib :
         {"MT-12-sound", "libfluidsynth", "libespeak", "libmecab", "libsndfile", "libpulse-simple"})
        if (text.contains(lib))
            found << QLatin1String(lib);
    return found;
}

int loudFrames(const QVector<qint16> &left) {
    int n = 0;
    for (qint16 v : left)
        n += std::abs(int(v)) > 8192;
    return n;
}

struct QuietPrompts : Prompts {
    void inform(QWidget *, const QString &, const QString &, Icon) override {}
    bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
};

} // namespace

class TestSoundLoader : public QObject {
    Q_OBJECT
private slots:
    void programStartsWithoutTheSoundStackAndTheFirstSoundLoadsIt();
    void missingOrBrokenModuleFailsQuietly();
};

void TestSoundLoader::programStartsWithoutTheSoundStackAndTheFirstSoundLoadsIt() {
    if (!SoundServer::installed())
        QSKIP("needs pulseaudio and pulseaudio-utils (pactl, parec)");
    QVERIFY(soundStackMapped().isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(tone, kRate * 2 / 5, kRate,
                     [](int i) { return qint16((i / 50) % 2 ? 16384 : -16384); }));
    SoundServer server(dir.path());
    QVERIFY(server.serveThisProcess());
    QVERIFY(server.start());

    // The program as main starts it: its own sound system and its own voice
    // (the start-up closes every channel and prepares the tape).
    QuietPrompts prompts;
    SimulatorServices services = realServices();
    services.prompts = &prompts;
    services.endProgram = [] {};
    Simulator sim(services);
    sim.start();
    // Nothing of the sound stack before the windows have painted; once they
    // have, the module is loaded and the device opened off the GUI thread.
    QVERIFY2(soundStackMapped().isEmpty(), qPrintable(soundStackMapped().join(u' ')));
    QTRY_VERIFY_WITH_TIMEOUT(soundStackMapped().contains(QLatin1String("MT-12-sound")), 5000);

    // A keypad key plays the key sound: the module is loaded and it is heard.
    sim.options().ResetSound = tone;
    auto *key = sim.console()->findChild<QPushButton *>(QStringLiteral("CommandButton1_7"));
    QVERIFY(key);
    QVERIFY(server.startRecording());
    QTest::mouseClick(key, Qt::LeftButton);
    QTest::qWait(700);
    const int loud = loudFrames(server.stopRecording());
    QVERIFY2(loud > kRate * 3 / 10, qPrintable(QString::number(loud)));
    const QStringList mapped = soundStackMapped();
    QVERIFY2(mapped.contains(QLatin1String("MT-12-sound")) &&
                 mapped.contains(QLatin1String("libfluidsynth")),
             qPrintable(mapped.join(u' ')));
    sim.shutdown();
}

void TestSoundLoader::missingOrBrokenModuleFailsQuietly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(tone, kRate / 10, kRate, [](int) { return qint16(8000); }));
    const QString open = QStringLiteral("open \"%1\" alias MT-12S1").arg(tone);

    // No module at all: no voice, every sound fails as with no device.
    SoundLoader missing(dir.filePath(QStringLiteral("MT-12-sound.so")));
    QVERIFY(!missing.makeSpeechEngine());
    QCOMPARE(missing.send(open), Mci::kErrNoDevice);
    QCOMPARE(missing.send(QStringLiteral("play MT-12S1")), Mci::kErrNoDevice);
    QCOMPARE(missing.send(QStringLiteral("close MT-12S1")), Mci::kErrInvalidDevice);
    QCOMPARE(missing.send(QStringLiteral("bogus")), Mci::kErrUnknownCommand);
    QVERIFY(!missing.loaded());

    // A file of that name that is no module: the voice offered at start-up
    // fails its first announcement and reports the fault.
    const QString broken = dir.filePath(QStringLiteral("broken.so"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("not a library") > 0);
    f.close();
    SoundLoader loader(broken);
    std::unique_ptr<SpeechEngine> voice = loader.makeSpeechEngine();
    QVERIFY(voice);
    QCOMPARE(voice->status(), SpeechEngine::kIdle);
    QVERIFY(!voice->speak(QStringLiteral("次は終点です")));
    QCOMPARE(voice->status(), SpeechEngine::kError);
    QVERIFY(voice->voices().isEmpty());
    voice->stop();
    QCOMPARE(loader.send(open), Mci::kErrNoDevice);
    QVERIFY(!loader.loaded());
}

QTEST_MAIN(TestSoundLoader)
#include "tst_soundloader.moc"
