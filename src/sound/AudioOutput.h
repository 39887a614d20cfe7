#pragma once
// Where the mixer's sound goes. The device output pulls the mixer from a
// QAudioSink that lives on its own thread; the offline output renders into a
// buffer on demand, for tests and measurements. Waiting for a sound to end
// is the output's job, because only it knows how time passes.

#include "sound/Mixer.h"

#include <QVector>

#include <memory>

class QThread;

namespace Audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // True when sound can be played; opening the device happens here, once.
    virtual bool available() = 0;
    // Returns when the playback `ticket` on `slot` has ended, without serving
    // user input. Gives up when the output stops pulling.
    virtual void waitUntilEnded(int slot, quint64 ticket) = 0;
    // Lets the output move on after a start (the platform's Sleep(0)).
    virtual void yield() {}
    // Sleeps `ms` milliseconds of the output's time.
    virtual void sleep(int ms) = 0;
};

// Offline: time passes only when render() is called (by waits or by tests);
// every mixed sample is kept for inspection.
class OfflineOutput : public AudioOutput {
public:
    explicit OfflineOutput(Mixer &mixer) : m_mixer(mixer) {}
    bool available() override { return m_available; }
    void setAvailable(bool on) { m_available = on; }
    void waitUntilEnded(int slot, quint64 ticket) override;
    void sleep(int ms) override;
    // Mixes `frames` frames and appends them to captured().
    void render(int frames);
    const QVector<float> &captured() const { return m_captured; }
    void clearCaptured() { m_captured.clear(); }

private:
    Mixer &m_mixer;
    bool m_available = true;
    QVector<float> m_captured;
};

class DeviceOutputWorker;

// The sound card, through one QAudioSink on a thread of its own. Without a
// device, available() is false and nothing is started.
class DeviceOutput : public AudioOutput {
public:
    explicit DeviceOutput(Mixer &mixer);
    ~DeviceOutput() override;
    bool available() override;
    void waitUntilEnded(int slot, quint64 ticket) override;
    void yield() override;
    void sleep(int ms) override;

private:
    Mixer &m_mixer;
    QThread *m_thread = nullptr;
    DeviceOutputWorker *m_worker = nullptr;
    int m_state = 0; // 0 untried, 1 running, -1 no device
};

} // namespace Audio
