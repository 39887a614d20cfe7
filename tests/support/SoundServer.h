#pragma once
// A sound server of a test's own: a PulseAudio daemon with a null sink in a
// scratch folder, and a recording of what it plays (parec on the sink's
// monitor).

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QVector>

// A sound server of the test's own, and a recording of what it plays.
class SoundServer {
public:
    explicit SoundServer(const QString &folder) : m_folder(folder) {}
    ~SoundServer() {
        stopRecording();
        stop();
    }
    // Every connection of this process goes to this server, and a missing
    // server is never started behind the test's back.
    bool serveThisProcess() {
        QFile conf(m_folder + QStringLiteral("/client.conf"));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("autospawn = no\n") <= 0)
            return false;
        conf.close();
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(conf.fileName()));
        qputenv("PULSE_SERVER", address().toUtf8());
        return true;
    }
    // True when the daemon and its tools are installed.
    static bool installed() {
        for (const char *tool : {"pulseaudio", "parec", "pactl"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return false;
        return true;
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

    // The left channel of what was heard so far, the recorder still running.
    QVector<qint16> heardSoFar() {
        m_recorder.waitForReadyRead(20);
        m_recorded += m_recorder.readAllStandardOutput();
        return leftOf(m_recorded);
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
        return leftOf(m_recorded);
    }

private:
    static QVector<qint16> leftOf(const QByteArray &recorded) {
        QVector<qint16> left;
        const auto *s = reinterpret_cast<const qint16 *>(recorded.constData());
        for (qsizetype i = 0; i + 1 < recorded.size() / 2; i += 2)
            left << s[i];
        return left;
    }

    QString m_folder;
    QProcess m_daemon;
    QProcess m_recorder;
    QByteArray m_recorded;
};
