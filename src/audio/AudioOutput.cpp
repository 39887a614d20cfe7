#include "audio/AudioOutput.h"

#include "base/HeldInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Audio {

void OfflineOutput::render(int frames) {
    if (frames <= 0)
        return;
    const qsizetype at = m_captured.size();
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

namespace {

// What the device is asked for: 16-bit stereo at the mixer rate, with eight
// of the mixer's 10 ms periods buffered; the server asks for a period at a
// time. A sound after a silence does not wait behind them (the queued
// silence is dropped); one that starts while another plays is heard after
// them. (Three periods underran on a loaded machine.)
constexpr int kQueuedPeriods = 8;

pa_simple *openDevice() {
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = kRate;
    sampleFormat.channels = kChannels;
    pa_buffer_attr attr{};
    const auto bytesPerMs = uint32_t(kRate / 1000 * kChannels * int(sizeof(qint16)));
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(kQueuedPeriods) * 10 * bytesPerMs;
    attr.prebuf = uint32_t(-1);
    attr.minreq = 10 * bytesPerMs;
    attr.fragsize = uint32_t(-1);
    int error = 0;
    return pa_simple_new(nullptr, "MT-12", PA_STREAM_PLAYBACK, nullptr, "sounds", &sampleFormat,
                         nullptr, &attr, &error);
}

} // namespace

// Shared by the device's thread and the callers; the thread keeps its own
// reference, so a thread stuck in a server that never answers may be left
// behind at the end without touching freed memory.
struct DeviceOutput::Shared {
    enum State { Closed, Opening, Running };
    explicit Shared(Mixer &m) : mixer(m) {}
    Mixer &mixer;
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<int> state{Closed};
    std::atomic<bool> quit{false};
    std::atomic<bool> done{false};
    std::atomic<int> opens{0};
    std::atomic<qint64> latencyUs{0}; // what the device holds, not yet heard

    void run() {
        std::vector<qint16> period(size_t(kPeriodFrames) * kChannels);
        std::unique_lock<std::mutex> l(lock);
        while (true) {
            changed.wait(l, [&] { return quit.load() || state.load() == Opening; });
            if (quit.load())
                break;
            l.unlock();
            pa_simple *device = openDevice();
            l.lock();
            if (!device) {
                state.store(Closed);
                changed.notify_all();
                continue;
            }
            opens.fetch_add(1);
            state.store(Running);
            changed.notify_all();
            l.unlock();
            const auto bytes = period.size() * sizeof(qint16);
            int error = 0;
            // The stream starts on silence and runs steadily before a sound
            // is written into it: written at once into a stream just opened,
            // the start of a sound was lost (the server drops the first
            // milliseconds of a stream that begins to play). A sound asked
            // for meanwhile waits in the mixer, whole. Twice the target: the
            // writes of the second half return as the server plays.
            std::fill(period.begin(), period.end(), qint16(0));
            bool open = true;
            for (int i = 0; i < 2 * kQueuedPeriods && open && !quit.load(); ++i)
                open = pa_simple_write(device, period.data(), bytes, &error) >= 0;
            int silentPeriods = 2 * kQueuedPeriods; // written in a row with no sound in them
            using Clock = std::chrono::steady_clock;
            auto silenceDue = Clock::now();
            while (open && !quit.load()) {
                // A sound starting after a silence goes out at once: the
                // silence still queued on the server is dropped, not heard
                // first (it would hold the sound back by the whole target).
                // What the period holds decides, not what was asked for: a
                // voice still being rendered is silence until its first
                // samples, and a sound is never dropped with the silence.
                const bool sounded = mixer.render(period.data(), kPeriodFrames);
                if (!sounded && silentPeriods >= kQueuedPeriods) {
                    // All that is queued is silence: the next period of it
                    // is written on a clock a little faster than the
                    // server's, not by waiting in a write, so that a sound
                    // started meanwhile is rendered at once (this silence
                    // is then not written). A queue run low is topped up
                    // without waiting.
                    const auto now = Clock::now();
                    if (now < silenceDue && latencyUs.load() > kQueuedPeriods * 10000 / 2) {
                        if (mixer.anyPlaying()) // a voice waits for its first samples
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        else
                            mixer.waitUntilPlaying(
                                int(std::chrono::ceil<std::chrono::milliseconds>(silenceDue - now)
                                        .count()));
                        continue;
                    }
                    silenceDue = now + std::chrono::milliseconds(9);
                }
                if (sounded && silentPeriods >= kQueuedPeriods)
                    pa_simple_flush(device, &error);
                silentPeriods = sounded ? 0 : silentPeriods + 1;
                if (pa_simple_write(device, period.data(), bytes, &error) < 0)
                    break; // the server went away
                const pa_usec_t held = pa_simple_get_latency(device, &error);
                if (held != pa_usec_t(-1))
                    latencyUs.store(qint64(held));
            }
            pa_simple_free(device);
            l.lock();
            state.store(Closed);
            changed.notify_all();
        }
        done.store(true);
        changed.notify_all();
    }
};

DeviceOutput::DeviceOutput(Mixer &mixer) : m(std::make_shared<Shared>(mixer)) {
    std::thread([s = m] { s->run(); }).detach();
}

DeviceOutput::~DeviceOutput() {
    std::unique_lock<std::mutex> l(m->lock);
    m->quit.store(true);
    m->changed.notify_all();
    m->mixer.wake();
    // A server that stopped answering may hold the thread in a write; it is
    // left to end on its own rather than hang the program's end.
    m->changed.wait_for(l, std::chrono::seconds(2), [&] { return m->done.load(); });
}

bool DeviceOutput::running() const {
    return m->state.load() == Shared::Running;
}

int DeviceOutput::opens() const {
    return m->opens.load();
}

bool DeviceOutput::available() {
    std::unique_lock<std::mutex> l(m->lock);
    if (m->state.load() == Shared::Closed) {
        m->state.store(Shared::Opening);
        m->changed.notify_all();
    }
    // A server answers within a few milliseconds, or no server is there and
    // the connection fails at once.
    m->changed.wait_for(l, std::chrono::milliseconds(250),
                        [&] { return m->state.load() != Shared::Opening; });
    return m->state.load() == Shared::Running;
}

void DeviceOutput::waitUntilEnded(int slot, quint64 ticket) {
    // Wait while the sound plays and the device keeps pulling; repaint and
    // timers go on, user input waits until afterwards.
    Mixer &mixer = m->mixer;
    auto serveNoInput = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(2);
    };
    QElapsedTimer stalled;
    stalled.start();
    quint64 seen = mixer.framesRendered();
    bool ended = true;
    while (mixer.isPlaying(slot, ticket)) {
        serveNoInput();
        const quint64 now = mixer.framesRendered();
        if (now != seen) {
            seen = now;
            stalled.restart();
        } else if (!running() || stalled.elapsed() > 1000) {
            mixer.stop(slot, ticket); // the device went away or stopped pulling
            ended = false;
            break;
        }
    }
    // The last samples are mixed; they are heard once the device has played
    // what it holds.
    if (ended && running()) {
        QElapsedTimer heard;
        heard.start();
        const qint64 holdMs = std::min<qint64>(m->latencyUs.load() / 1000, 500);
        while (heard.elapsed() < holdMs)
            serveNoInput();
    }
    deliverHeldInput();
}

void DeviceOutput::yield() {
    QThread::yieldCurrentThread();
}

void DeviceOutput::sleep(int ms) {
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace Audio
