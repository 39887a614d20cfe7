// The program's own output path (player, engine, mixer, device output)
// against a real sound server that the test starts: a PulseAudio daemon with
// a null sink, whose monitor is recorded with parec. Skipped where the
// daemon or the recorder is not installed.
#include "SoundServer.h"
#include "WavFixture.h"

#include "app/Simulator.h"
#include "audio/AudioOutput.h"
#include "audio/MciEngine.h"
#include "audio/Mixer.h"
#include "console/frmCtl.h"
#include "reslib/Prompts.h"
#include "sound/SoundLoader.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Audio;

namespace {

// Frames louder than a quarter of full scale.
int loudFrames(const QVector<qint16> &left) {
    int n = 0;
    for (qint16 v : left)
        n += std::abs(int(v)) > 8192;
    return n;
}

// Lengths of the runs of loud frames, split at every quiet frame.
QList<int> loudRuns(const QVector<qint16> &left) {
    QList<int> runs;
    int run = 0;
    for (qint16 v : left) {
        if (std::abs(int(v)) > 8192) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

// The loudness of a recording, 10 ms a window (root mean square).
constexpr int kWindow = kRate / 100;
QVector<double> envelope(const QVector<qint16> &left) {
    QVector<double> out;
    for (qsizetype at = 0; at + kWindow <= left.size(); at += kWindow) {
        double sum = 0;
        for (qsizetype i = at; i < at + kWindow; ++i)
            sum += double(left[i]) * left[i];
        out << std::sqrt(sum / kWindow);
    }
    return out;
}

// A window with a voice in it.
bool voiced(double rms) {
    return rms > 300;
}

// The voiced windows alone: a pause, or a gap the server leaves when it
// runs short, takes no room.
QVector<double> voicedOnly(const QVector<double> &env) {
    QVector<double> out;
    for (double rms : env)
        if (voiced(rms))
            out << rms;
    return out;
}

// How closely `part` follows `whole` from window `at` (correlation, -1..1),
// the best within `reach` windows either side (the server may shift a piece).
double follows(const QVector<double> &whole, qsizetype at, const QVector<double> &part,
               qsizetype reach = 5) {
    double best = -1;
    for (qsizetype shift = -reach; shift <= reach; ++shift) {
        const qsizetype from = at + shift;
        if (from < 0 || from + part.size() > whole.size())
            continue;
        double ma = 0, mb = 0;
        for (qsizetype i = 0; i < part.size(); ++i) {
            ma += whole[from + i];
            mb += part[i];
        }
        ma /= double(part.size());
        mb /= double(part.size());
        double ab = 0, aa = 0, bb = 0;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const double a = whole[from + i] - ma, b = part[i] - mb;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
        if (aa > 0 && bb > 0)
            best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void syncSoundIsHeardAndWaitsItsLength();
    void soundComesBackAfterTheServerRestarts();
    void serverThatAppearsAfterStartIsUsed();
    void keypadSoundOfTheWholeProgramIsHeard();
    void soundsInARowAreWholeAndUnbroken();
    void firstSoundOfADeviceJustOpenedIsWhole();
    void englishSentenceIsHeardAfterTheJapaneseAndStopEndsBoth();

private:
    // Plays the tone synchronously; returns how long the call took.
    qint64 playSync(SndApi &api, const QString &suffix);
    QTemporaryDir m_dir;
    QString m_tone; // 0.4 s at half scale
    std::unique_ptr<SoundServer> m_server;
};

void TestSoundServer::initTestCase() {
    if (!SoundServer::installed())
        QSKIP("the sound server test needs pulseaudio and pulseaudio-utils (pactl, parec)");
    QVERIFY(m_dir.isValid());
    m_tone = m_dir.filePath(QStringLiteral("tone.wav"));
    // A square wave, so every frame of it is loud.
    QVERIFY(writeWav(m_tone, kRate * 2 / 5, kRate,
                     [](int i) { return qint16((i / 50) % 2 ? 16384 : -16384); }));
    m_server = std::make_unique<SoundServer>(m_dir.path());
    QVERIFY(m_server->serveThisProcess());
}

void TestSoundServer::cleanup() {
    m_server->stopRecording();
    m_server->stop();
}

qint64 TestSoundServer::playSync(SndApi &api, const QString &suffix) {
    QElapsedTimer t;
    t.start();
    api.PlaySoundFile(m_tone, suffix, true, 0);
    return t.elapsed();
}

void TestSoundServer::syncSoundIsHeardAndWaitsItsLength() {
    QVERIFY(m_server->start());
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    QVERIFY(m_server->startRecording());
    const qint64 took = playSync(api, QStringLiteral("S1"));
    const QVector<qint16> heard = m_server->stopRecording();
    QVERIFY2(took >= 380, qPrintable(QString::number(took)));
    // 0.4 s of the tone reached the server (a few periods may be cut at the
    // recording's edges).
    const int loud = loudFrames(heard);
    QVERIFY2(loud > kRate * 3 / 10 && loud <= kRate / 2, qPrintable(QString::number(loud)));
}

void TestSoundServer::soundComesBackAfterTheServerRestarts() {
    QVERIFY(m_server->start());
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    QVERIFY(m_server->startRecording());
    playSync(api, QStringLiteral("S3"));
    QVERIFY(loudFrames(m_server->stopRecording()) > kRate / 4);

    // The server goes away: a sound now fails at once instead of waiting.
    m_server->stop();
    QTest::qWait(200);
    const qint64 lost = playSync(api, QStringLiteral("S3"));
    QVERIFY2(lost < 1000, qPrintable(QString::number(lost)));

    // It comes back: the next sound opens the device again and is heard.
    QVERIFY(m_server->start());
    QVERIFY(m_server->startRecording());
    const qint64 took = playSync(api, QStringLiteral("S3"));
    const int loud = loudFrames(m_server->stopRecording());
    QVERIFY2(loud > kRate / 4, qPrintable(QStringLiteral("%1 frames, %2 ms").arg(loud).arg(took)));
    QVERIFY(took >= 380);
}

void TestSoundServer::serverThatAppearsAfterStartIsUsed() {
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    // No server yet: the sound fails quietly and at once.
    const qint64 none = playSync(api, QStringLiteral("S1"));
    QVERIFY2(none < 1000, qPrintable(QString::number(none)));
    QVERIFY(!system.mixer().anyPlaying());

    QVERIFY(m_server->start());
    QVERIFY(m_server->startRecording());
    playSync(api, QStringLiteral("S1"));
    QVERIFY(loudFrames(m_server->stopRecording()) > kRate / 4);
}

void TestSoundServer::keypadSoundOfTheWholeProgramIsHeard() {
    // The simulator with its own sound system, as the program runs: a key of
    // the keypad plays the key sound on channel S1.
    QVERIFY(m_server->start());
    struct QuietPrompts : Prompts {
        void inform(QWidget *, const QString &, const QString &, Icon) override {}
        bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
    } prompts;
    SimulatorServices services;
    services.prompts = &prompts;
    services.modelNumber = QStringLiteral("MT-12");
    services.screenRect = [] { return QRect(0, 0, 1280, 800); };
    services.endProgram = [] {};
    services.speechEngine = [] { return std::unique_ptr<SpeechEngine>(); };
    Simulator sim(services);
    sim.start();
    sim.options().ResetSound = m_tone;
    auto *key = sim.console()->findChild<QPushButton *>(QStringLiteral("CommandButton1_7"));
    QVERIFY(key);
    QVERIFY(m_server->startRecording());
    QTest::mouseClick(key, Qt::LeftButton);
    QTest::qWait(700);
    const int loud = loudFrames(m_server->stopRecording());
    QVERIFY2(loud > kRate * 3 / 10, qPrintable(QString::number(loud)));
}

void TestSoundServer::soundsInARowAreWholeAndUnbroken() {
    // With the device's short buffer the mixer must never fall behind the
    // server: a gap inside a tone (an underrun) splits it into pieces, a cut
    // loses some of it. Sounds in a row, on channels taking turns, each one
    // whole and unbroken.
    QVERIFY(m_server->start());
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    QVERIFY(m_server->startRecording());
    const int sounds = 12;
    for (int i = 0; i < sounds; ++i)
        playSync(api, i % 2 ? QStringLiteral("S2") : QStringLiteral("S1"));
    QTest::qWait(100);
    const QVector<qint16> heard = m_server->stopRecording();
    const int tone = kRate * 2 / 5;
    const QList<int> runs = loudRuns(heard);
    int total = 0;
    QStringList lengths;
    for (int r : runs) {
        total += r;
        lengths << QString::number(r);
    }
    // Tones back to back may join into one run; none is ever broken, and the
    // first, which opens the device, is heard from its first frame.
    for (const int r : runs)
        QVERIFY2(r % tone <= tone / 100 || r % tone >= tone - tone / 100,
                 qPrintable(lengths.join(u' ')));
    QVERIFY2(total >= sounds * tone - tone / 100 && total <= sounds * tone + tone / 50,
             qPrintable(QString::number(total)));
}

void TestSoundServer::firstSoundOfADeviceJustOpenedIsWhole() {
    // A sound that opens the device (no warm-up before it) is heard from its
    // first frame, every time: the stream is not started under it.
    QVERIFY(m_server->start());
    QVERIFY(m_server->startRecording());
    const int opens = 12;
    for (int i = 0; i < opens; ++i) {
        SoundSystem system;
        SndApi api(system.engine(), QStringLiteral("MT-12"));
        playSync(api, QStringLiteral("S1"));
        QTest::qWait(50);
    }
    QTest::qWait(100);
    const QList<int> runs = loudRuns(m_server->stopRecording());
    QStringList lengths;
    for (int r : runs)
        lengths << QString::number(r);
    QCOMPARE(runs.size(), opens);
    for (int r : runs)
        QVERIFY2(std::abs(r - kRate * 2 / 5) <= 2, qPrintable(lengths.join(u' ')));
}

void TestSoundServer::englishSentenceIsHeardAfterTheJapaneseAndStopEndsBoth() {
    // The voice of the run-time module, as the program loads it, through the
    // server: the Japanese announcement, then the English sentence.
    QVERIFY(m_server->start());
    SoundLoader loader;
    std::unique_ptr<SpeechEngine> voice = loader.makeSpeechEngine();
    if (!voice)
        QSKIP("needs the module's Japanese voice data and dictionary");
    const QString japanese = QStringLiteral("次は、市役所前です。");
    const QString english = QStringLiteral("The next stop is Shiyakusho-mae.");
    const auto heard = [&](const QString &ja, const QString &en) {
        if (!m_server->startRecording() || !voice->speakWithEnglish(ja, en))
            return QVector<double>();
        QElapsedTimer t;
        t.start();
        while (voice->status() != SpeechEngine::kIdle && t.elapsed() < 30000)
            QTest::qWait(20);
        QTest::qWait(300);
        return voicedOnly(envelope(m_server->stopRecording()));
    };
    const QVector<double> ja = heard(japanese, QString());
    const QVector<double> en = heard(QString(), english);
    const QVector<double> both = heard(japanese, english);
    QVERIFY2(ja.size() > 50 && en.size() > 80,
             qPrintable(QStringLiteral("%1 / %2 windows").arg(ja.size()).arg(en.size())));
    // Both in one announcement, as much voice as the two alone.
    QVERIFY2(std::abs(both.size() - ja.size() - en.size()) < 20,
             qPrintable(QStringLiteral("%1 voiced windows, %2 + %3 alone")
                            .arg(both.size())
                            .arg(ja.size())
                            .arg(en.size())));
    // The Japanese first, then the English: each part sounds as it does alone.
    const double jaFirst = follows(both, 0, ja);
    const double enLast = follows(both, both.size() - en.size(), en, 20);
    const double enFirst = follows(both, 0, en);
    const QString figures = QStringLiteral("ja first %1, en last %2, en first %3")
                                .arg(jaFirst)
                                .arg(enLast)
                                .arg(enFirst);
    QVERIFY2(jaFirst > 0.6 && enLast > 0.6 && enFirst < 0.4, qPrintable(figures));

    // Stop once the English is heard: nothing more of it, nor of anything.
    QVERIFY(m_server->startRecording());
    QVERIFY(voice->speakWithEnglish(japanese, english));
    const qsizetype intoEnglish = ja.size() + en.size() / 3;
    QVector<qint16> before;
    QElapsedTimer t;
    t.start();
    while (voicedOnly(envelope(before)).size() < intoEnglish && t.elapsed() < 30000)
        before = m_server->heardSoFar();
    QCOMPARE(voice->status(), SpeechEngine::kSpeaking);
    voice->stop();
    QCOMPARE(voice->status(), SpeechEngine::kIdle);
    const qsizetype mark = before.size() / kWindow;
    QTest::qWait(1000);
    const QVector<double> cut = envelope(m_server->stopRecording());
    QVERIFY(mark >= intoEnglish);
    // Nothing is heard from a few periods after the stop.
    for (qsizetype w = mark + 25; w < cut.size(); ++w)
        QVERIFY2(!voiced(cut[w]),
                 qPrintable(
                     QStringLiteral("%1 ms after the stop: %2").arg((w - mark) * 10).arg(cut[w])));
    QVERIFY(cut.size() > mark + 75);
}

QTEST_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
