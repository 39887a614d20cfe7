// A click made while a synchronous sound plays runs as soon as the sound has
// ended, without waiting for the next input event. This needs the real
// platform: an X server (Xvfb) whose input the platform layer holds during
// the wait, real clicks (xdotool) and a sound server that plays the sound
// (PulseAudio with a null sink). Skipped with the reason where one is
// missing.
#include "SoundServer.h"
#include "WavFixture.h"

#include "audio/MciEngine.h"
#include "sound/mdlSndAPI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
QString g_skip; // why the test cannot run here
QProcess *g_display = nullptr;

// Starts Xvfb on a free display for this process; empty on success, else
// the reason.
QString startDisplay() {
    for (const char *tool : {"Xvfb", "xdotool", "xdpyinfo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    if (!SoundServer::installed())
        return QStringLiteral("pulseaudio and pulseaudio-utils are not installed");
    for (int n = 40 + int(QCoreApplication::applicationPid() % 50); n < 140; ++n) {
        const QString display = QStringLiteral(":%1").arg(n);
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        g_display = new QProcess;
        g_display->start(QStringLiteral("Xvfb"),
                         {display, QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!g_display->waitForStarted(5000))
            return QStringLiteral("Xvfb does not start");
        for (int i = 0; i < 100; ++i) {
            QProcess probe;
            probe.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display});
            if (probe.waitForFinished(2000) && probe.exitCode() == 0) {
                qputenv("DISPLAY", display.toLatin1());
                qputenv("QT_QPA_PLATFORM", "xcb");
                return {};
            }
            QThread::msleep(50);
        }
        g_display->kill();
        g_display->waitForFinished();
        delete g_display;
        g_display = nullptr;
    }
    return QStringLiteral("no free X display");
}
} // namespace

class TestHeldInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void clickDuringASynchronousSoundRunsWhenItEnds();

private:
    QTemporaryDir m_dir;
};

void TestHeldInput::initTestCase() {
    if (!g_skip.isEmpty())
        QSKIP(qPrintable(g_skip));
    QVERIFY(m_dir.isValid());
}

void TestHeldInput::clickDuringASynchronousSoundRunsWhenItEnds() {
    SoundServer server(m_dir.path());
    QVERIFY(server.serveThisProcess());
    QVERIFY(server.start());
    const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(writeWav(tone, Audio::kRate * 6 / 5, Audio::kRate,
                     [](int i) { return qint16((i / 50) % 2 ? 8000 : -8000); }));
    Audio::SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));

    // 「送り」 with a synchronous sound before the announcement, and
    // 「データ送り」 clicked while it plays.
    QWidget window;
    window.setGeometry(100, 100, 300, 100);
    QPushButton tape(QStringLiteral("送り"), &window);
    tape.setGeometry(0, 0, 100, 100);
    QPushButton step(QStringLiteral("データ送り"), &window);
    step.setGeometry(180, 0, 100, 100);
    QElapsedTimer clock;
    clock.start();
    qint64 soundEnded = -1, stepped = -1;
    connect(&tape, &QPushButton::clicked, this, [&] {
        api.PlaySoundFile(tone, QStringLiteral("S3"), true, 0);
        soundEnded = clock.elapsed();
    });
    // The program's own event loop, which sleeps until something wakes it
    // (a test's polling wait would find the held click by itself).
    QEventLoop loop;
    connect(&step, &QPushButton::clicked, this, [&] {
        stepped = clock.elapsed();
        loop.quit();
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    auto centre = [](QWidget *w) { return w->mapToGlobal(w->rect().center()); };
    const QPoint a = centre(&tape), b = centre(&step);
    // The clicks come from outside, as a user's would; after the second the
    // mouse stays still.
    QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("xdotool mousemove %1 %2 click 1; sleep 0.25; "
                                              "xdotool mousemove %3 %4 click 1")
                                   .arg(a.x())
                                   .arg(a.y())
                                   .arg(b.x())
                                   .arg(b.y())});
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY2(soundEnded >= 0, "the tape's click never arrived");
    QVERIFY2(stepped >= 0, "the click made during the sound was never delivered");
    // Held while the sound played, delivered right after it.
    QVERIFY2(
        stepped >= soundEnded && stepped - soundEnded < 300,
        qPrintable(QStringLiteral("sound ended %1 ms, step %2 ms").arg(soundEnded).arg(stepped)));
}

int main(int argc, char *argv[]) {
    {
        QCoreApplication probe(argc, argv);
        g_skip = startDisplay();
    }
    if (!g_skip.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestHeldInput test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (g_display) {
        g_display->kill();
        g_display->waitForFinished();
        delete g_display;
    }
    return result;
}

#include "tst_heldinput.moc"
