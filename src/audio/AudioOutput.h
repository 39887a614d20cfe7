#pragma once
// Where the mixer's sound goes. The device output pulls the mixer on a
// thread of its own; the offline output renders into a buffer on demand, for
// tests and measurements. Waiting for a sound to end
// is the output's job, because only it knows how time passes.

#include "audio/Mixer.h"

#include <QVector>

#include <memory>

namespace Audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // True when sound can be played; the device is opened here when needed.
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

// The sound card, through the sound server (PulseAudio or PipeWire's
// PulseAudio service), fed by a thread of its own that pulls the mixer in
// short periods. The device is opened on the first sound; when it is lost
// (the server went away) or could not be opened (no server yet), the next
// sound opens it again, so sound comes back once the server does.
class DeviceOutput : public AudioOutput {
public:
    // The mixer's period: frames mixed per write to the device.
    static constexpr int kPeriodFrames = kRate / 100;

    explicit DeviceOutput(Mixer &mixer);
    ~DeviceOutput() override;
    // Opens the device when it is not running, waiting a moment at most for
    // the answer (a server that does not answer at once is left to answer
    // later, and this sound fails).
    bool available() override;
    void waitUntilEnded(int slot, quint64 ticket) override;
    void yield() override;
    void sleep(int ms) override;
    // True while the device plays; times it has been opened (tests).
    bool running() const;
    int opens() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m;
};

} // namespace Audio
