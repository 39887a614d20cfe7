// The program's own output path (player, engine, mixer, device output)
// against a real sound server that the test starts: a PulseAudio daemon with
// a null sink, whose monitor is recorded with parec. Skipped where the
// daemon or the recorder is not installed.
#include "WavFixture.h"

#include "audio/AudioOutput.h"
#include "audio/MciEngine.h"
#include "audio/Mixer.h"
#include "sound/mdlSndAPI.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Audio;

namespace {

// A sound server of the test's own, and a recording of what it plays.
class SoundServer {
public:
    explicit SoundServer(const QString &folder) : m_folder(folder) {}
    ~SoundServer() {
        stopRecording();
        stop();
    }
    QString address() const {
        return QStringLiteral("unix:") + m_folder + QStringLiteral("/native");
    }

    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--disable-shm=yes"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink sink_name=rec rate=44100"),
                        QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
                            m_folder + QStringLiteral("/native")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // Ready once a client can talk to it.
        for (int i = 0; i < 100; ++i) {
            QProcess probe;
            probe.start(QStringLiteral("pactl"),
                        {QStringLiteral("-s"), address(), QStringLiteral("info")});
            if (probe.waitForFinished(2000) && probe.exitCode() == 0)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    void stop() {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    bool startRecording() {
        m_recorded.clear();
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("-s"), address(), QStringLiteral("-d"),
                          QStringLiteral("rec.monitor"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                          QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
        if (!m_recorder.waitForStarted(5000))
            return false;
        // The recorder is connected once the first samples (silence) arrive.
        for (int i = 0; i < 100 && m_recorded.isEmpty(); ++i) {
            m_recorder.waitForReadyRead(50);
            m_recorded += m_recorder.readAllStandardOutput();
        }
        return !m_recorded.isEmpty();
    }

    // Stops the recorder and returns the left channel of what it heard.
    QVector<qint16> stopRecording() {
        if (m_recorder.state() == QProcess::NotRunning)
            return {};
        // The last periods arrive.
        for (int i = 0; i < 10; ++i) {
            m_recorder.waitForReadyRead(50);
            m_recorded += m_recorder.readAllStandardOutput();
        }
        m_recorder.kill();
        m_recorder.waitForFinished(5000);
        m_recorded += m_recorder.readAllStandardOutput();
        QVector<qint16> left;
        const auto *s = reinterpret_cast<const qint16 *>(m_recorded.constData());
        for (qsizetype i = 0; i + 1 < m_recorded.size() / 2; i += 2)
            left << s[i];
        return left;
    }

private:
    QString m_folder;
    QProcess m_daemon;
    QProcess m_recorder;
    QByteArray m_recorded;
};

// Frames louder than a quarter of full scale.
int loudFrames(const QVector<qint16> &left) {
    int n = 0;
    for (qint16 v : left)
        n += std::abs(int(v)) > 8192;
    return n;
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

private:
    // Plays the tone synchronously; returns how long the call took.
    qint64 playSync(SndApi &api, const QString &suffix);
    QTemporaryDir m_dir;
    QString m_tone; // 0.4 s at half scale
    std::unique_ptr<SoundServer> m_server;
};

void TestSoundServer::initTestCase() {
    for (const char *tool : {"pulseaudio", "parec", "pactl"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; the sound server test needs "
                                            "pulseaudio and pulseaudio-utils")
                                 .arg(QLatin1String(tool))));
    QVERIFY(m_dir.isValid());
    m_tone = m_dir.filePath(QStringLiteral("tone.wav"));
    // A square wave, so every frame of it is loud.
    QVERIFY(writeWav(m_tone, kRate * 2 / 5, kRate,
                     [](int i) { return qint16((i / 50) % 2 ? 16384 : -16384); }));
    // Every connection of this process goes to the test's own server, and a
    // missing server is never started behind the test's back.
    const QString conf = m_dir.filePath(QStringLiteral("client.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("autospawn = no\n");
    f.close();
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(conf));
    m_server = std::make_unique<SoundServer>(m_dir.path());
    qputenv("PULSE_SERVER", m_server->address().toUtf8());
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

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
