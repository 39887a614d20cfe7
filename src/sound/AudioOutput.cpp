/*
 * Takes samples from the mixer either into a growing buffer or to the sound device. Offline, time
 * advances only as frames are rendered, so waiting and sleeping both come down to render(). For
 * the device, available() must run first: it starts a thread whose worker opens a sink, and the
 * sink then pulls the mixer through MixerDevice. The caller's thread learns the outcome from the
 * worker's m_result and follows progress through the mixer's frame count.
 */
#include "sound/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace Audio {

void OfflineOutput::render(int frames) {
    if (frames <= 0)
        return;
    const qsizetype at = m_captured.size();
    // The buffer grows before data() is taken, since resizing may move it; the new frames then
    // land behind those already captured.
    m_captured.resize(at + qsizetype(frames) * kChannels);
    m_mixer.renderFloat(m_captured.data() + at, frames);
}

void OfflineOutput::waitUntilEnded(int slot, quint64 ticket) {
    // Ten minutes of sound at most, in 10 ms steps.
    for (int i = 0; i < 60000 && m_mixer.isPlaying(slot, ticket); ++i)
        render(kRate / 100);
}

void OfflineOutput::sleep(int ms) {
    if (ms > 0)
        render(int(qint64(ms) * kRate / 1000));
}

// The pull device that the sink reads: every read mixes fresh samples.
class MixerDevice : public QIODevice {
public:
    explicit MixerDevice(Mixer &mixer) : m_mixer(mixer) {}
    bool isSequential() const override { return true; }
    // Never reports zero, because samples are made on demand and a reader that asks first must not
    // take the device for empty.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        // Only whole frames are mixed: bytes left over at the end of the request stay unwritten
        // and are not counted in the returned size.
        const int frames = int(maxSize / qint64(sizeof(qint16) * kChannels));
        if (frames <= 0)
            return 0;
        m_mixer.render(reinterpret_cast<qint16 *>(data), frames);
        return qint64(frames) * qint64(sizeof(qint16) * kChannels);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Mixer &m_mixer;
};

// Owns the sink and works on the output thread: start() creates the sink there, and shutdown()
// must remove it there as well. The object itself is made and deleted by DeviceOutput.
class DeviceOutputWorker : public QObject {
public:
    explicit DeviceOutputWorker(Mixer &mixer) : m_device(mixer) {}
    ~DeviceOutputWorker() override { shutdown(); }

    // Runs on the output thread.
    void start() {
        const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
        if (dev.isNull()) {
            m_result.store(-1);
            return;
        }
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(kChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!dev.isFormatSupported(format)) {
            m_result.store(-1);
            return;
        }
        m_sink = new QAudioSink(dev, format, this);
        // Set before start(), as the sink ignores a new size afterwards.
        m_sink->setBufferSize(kRate / 20 * kChannels * int(sizeof(qint16))); // 50 ms
        m_device.open(QIODevice::ReadOnly);
        m_sink->start(&m_device);
        m_result.store(m_sink->error() == QAudio::NoError ? 1 : -1);
    }

    // May run twice, once by request and once from the destructor; the cleared pointer makes the
    // second call do nothing.
    void shutdown() {
        if (m_sink) {
            m_sink->stop();
            delete m_sink;
            m_sink = nullptr;
        }
    }

    // Written on the output thread and polled by DeviceOutput: 0 until start() has answered, then
    // 1 for a running sink or -1 for failure.
    std::atomic<int> m_result{0};

private:
    MixerDevice m_device;
    QAudioSink *m_sink = nullptr;
};

DeviceOutput::DeviceOutput(Mixer &mixer) : m_mixer(mixer) {}

DeviceOutput::~DeviceOutput() {
    if (!m_thread)
        return;
    if (m_worker->m_result.load() == 0) {
        // The device never answered: its thread may be stuck inside the
        // audio system, so leave it rather than hang the program's end.
        m_thread->quit();
        return;
    }
    // Blocks until the sink is gone, so the thread's event loop must still be running; quit()
    // therefore comes after it. The worker's destructor then finds no sink left to stop from this
    // thread.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait(2000);
    delete m_worker;
    delete m_thread;
}

bool DeviceOutput::available() {
    if (m_state != 0)
        return m_state > 0;
    // Set before the attempt, so a failure or a timeout is remembered and later calls return false
    // without trying again.
    m_state = -1;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("sound output"));
    m_worker = new DeviceOutputWorker(m_mixer);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // The worker belongs to the new thread, so this call is queued and returns at once; the loop
    // below waits for the answer.
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->start(); });
    // The device answers within moments, or not at all: never hang on it.
    QElapsedTimer t;
    t.start();
    while (m_worker->m_result.load() == 0 && t.elapsed() < 3000)
        QThread::msleep(2);
    if (m_worker->m_result.load() == 1)
        m_state = 1;
    return m_state > 0;
}

void DeviceOutput::waitUntilEnded(int slot, quint64 ticket) {
    if (m_state <= 0)
        return;
    // Wait while the sound plays and the sink keeps pulling; repaint and
    // timers go on, user input waits until afterwards.
    QElapsedTimer stalled;
    stalled.start();
    // The frame count serves as a sign of life: it moves whenever the sink pulls, and two seconds
    // without a change end the wait.
    quint64 seen = m_mixer.framesRendered();
    while (m_mixer.isPlaying(slot, ticket)) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(2);
        const quint64 now = m_mixer.framesRendered();
        if (now != seen) {
            seen = now;
            stalled.restart();
        } else if (stalled.elapsed() > 2000) {
            m_mixer.stop(slot, ticket); // the device went away
            break;
        }
    }
}

void DeviceOutput::yield() {
    QThread::yieldCurrentThread();
}

void DeviceOutput::sleep(int ms) {
    // Blocks the calling thread without handling events, unlike waitUntilEnded(). The test keeps a
    // negative value from turning into a huge unsigned one.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace Audio
