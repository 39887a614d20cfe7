#pragma once
// The mixer: a few slots, each playing at most one source. Starting a source
// on a slot cuts off what played there; different slots sound together.
// render() is called by the output thread (or by a test, offline); every
// other call comes from the GUI thread or a worker. All calls are safe to
// make from any thread.

#include "audio/PcmSource.h"

#include <QMutex>
#include <QWaitCondition>

#include <array>
#include <atomic>
#include <memory>

namespace Audio {

class Mixer {
public:
    static constexpr int kChannelSlots = 4; // the four media-control channels
    static constexpr int kSpeechSlot = 4;   // the voice of the announcements
    static constexpr int kSlots = 5;

    // Plays `source` on `slot`, replacing what played there. Returns a ticket
    // that names this playback; 0 when the slot is out of range.
    quint64 play(int slot, std::shared_ptr<PcmSource> source);
    // Silences the slot at once (only the given playback when ticket != 0).
    void stop(int slot, quint64 ticket = 0);
    // True while the slot plays (the given playback when ticket != 0).
    bool isPlaying(int slot, quint64 ticket = 0) const;
    bool anyPlaying() const;
    // Waits at most `ms` for a sound to be started (play()) while nothing
    // plays, or until wake(). Returns anyPlaying().
    bool waitUntilPlaying(int ms);
    void wake();

    // Mixes `frames` frames of interleaved stereo 16-bit samples, with
    // headroom and a soft limiter (limit()), so sounds that meet never clip.
    // Returns true when a source sounded in them (PcmSource::sounding), false
    // when they are silence that no sound is part of.
    bool render(qint16 *out, int frames);
    // The level of one mixed sample on its way to 16 bits: 0.75 of it up to
    // a knee at 0.6 of full scale, then bent softly towards 0.98.
    static float limit(float v);
    // The same in floats, before the limiter (for tests and the offline path).
    bool renderFloat(float *out, int frames);

    // Frames mixed so far; with the time of the last render this tells the
    // waiting side whether the output is still being pulled.
    quint64 framesRendered() const { return m_rendered.load(); }

private:
    struct Slot {
        std::shared_ptr<PcmSource> source;
        quint64 ticket = 0;
    };
    mutable QMutex m_lock;
    QWaitCondition m_started;
    std::array<Slot, kSlots> m_slots;
    quint64 m_nextTicket = 1;
    std::atomic<quint64> m_rendered{0};
};

} // namespace Audio
