/*
 * Sounds held in slots are summed into one float buffer and then squeezed to 16 bits. One mutex
 * guards the slots, and play(), stop() and renderFloat() move a source out under it but let go of
 * it only once the mutex is free. renderFloat() pulls each filled slot for the same frames and
 * empties a slot that comes up short. Tickets tie a slot to one playback, so a caller with an old
 * ticket cannot stop a later sound.
 */
#include "audio/Mixer.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace Audio {

quint64 Mixer::play(int slot, std::shared_ptr<PcmSource> source) {
    if (slot < 0 || slot >= kSlots)
        return 0;
    std::shared_ptr<PcmSource> old;
    QMutexLocker lock(&m_lock);
    old = std::move(m_slots[slot].source);
    m_slots[slot].source = std::move(source);
    // A null source empties the slot and returns 0, the same answer as a slot out of range.
    // Tickets count from 1, which keeps 0 free to mean "whatever plays".
    m_slots[slot].ticket = m_slots[slot].source ? m_nextTicket++ : 0;
    const quint64 ticket = m_slots[slot].ticket;
    m_started.wakeAll();
    lock.unlock();
    return ticket; // `old` is released outside the lock
}

void Mixer::stop(int slot, quint64 ticket) {
    if (slot < 0 || slot >= kSlots)
        return;
    // Declared before the locker, so it is destroyed after it: a source's destructor never runs
    // with the mutex held by this call.
    std::shared_ptr<PcmSource> old;
    QMutexLocker lock(&m_lock);
    if (ticket != 0 && m_slots[slot].ticket != ticket)
        return;
    old = std::move(m_slots[slot].source);
    m_slots[slot].ticket = 0;
}

bool Mixer::isPlaying(int slot, quint64 ticket) const {
    if (slot < 0 || slot >= kSlots)
        return false;
    QMutexLocker lock(&m_lock);
    const Slot &s = m_slots[slot];
    return s.source && (ticket == 0 || s.ticket == ticket);
}

bool Mixer::anyPlaying() const {
    QMutexLocker lock(&m_lock);
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &s) { return !!s.source; });
}

bool Mixer::waitUntilPlaying(int ms) {
    QMutexLocker lock(&m_lock);
    const auto playing = [&] {
        return std::any_of(m_slots.begin(), m_slots.end(),
                           [](const Slot &s) { return !!s.source; });
    };
    // One wait without a loop: wake() must be able to end it with nothing playing, so the slots
    // are simply looked at again afterwards.
    if (!playing())
        m_started.wait(&m_lock, QDeadlineTimer(ms));
    return playing();
}

void Mixer::wake() {
    QMutexLocker lock(&m_lock);
    m_started.wakeAll();
}

bool Mixer::renderFloat(float *out, int frames) {
    if (frames <= 0)
        return false;
    std::fill(out, out + qsizetype(frames) * kChannels, 0.0f);
    // Holds the finished sources until the function returns, past the end of the locked block.
    std::array<std::shared_ptr<PcmSource>, kSlots> ended;
    bool sounded = false;
    {
        QMutexLocker lock(&m_lock);
        for (int i = 0; i < kSlots; ++i) {
            Slot &s = m_slots[i];
            if (!s.source)
                continue;
            const int mixed = s.source->mixInto(out, frames);
            // A source that ends in these frames sounded in them when it
            // gave any; one that began to sound in them did.
            sounded = sounded || (mixed > 0 && s.source->sounding());
            // A clip of 1000 frames pulled 500 at a time fills two pulls exactly and leaves its
            // slot on the third, which yields 0.
            if (mixed < frames) {
                ended[i] = std::move(s.source);
                s.ticket = 0;
            }
        }
    }
    m_rendered.fetch_add(quint64(frames));
    return sounded;
}

float Mixer::limit(float v) {
    // Headroom for sounds that meet, then a soft knee: linear below it,
    // bending towards the ceiling above it, never reaching full scale.
    constexpr float kHeadroom = 0.75f;
    constexpr float kKnee = 0.6f;
    constexpr float kCeiling = 0.98f;
    const float x = v * kHeadroom;
    const float a = std::fabs(x);
    if (a <= kKnee)
        return x;
    // The bend starts with slope 1, so it meets the straight part without a corner. An input of
    // 1.0 becomes 0.75 and leaves as about 0.743; 2.0 becomes 1.5 and leaves as about 0.973.
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return std::copysign(bent, x);
}

bool Mixer::render(qint16 *out, int frames) {
    // A negative count becomes an empty buffer, and both the mixing and the loop below then do
    // nothing.
    QVarLengthArray<float, 4096> mix(qsizetype(std::max(frames, 0)) * kChannels);
    const bool sounded = renderFloat(mix.data(), frames);
    for (qsizetype i = 0; i < mix.size(); ++i)
        out[i] = qint16(std::lround(limit(mix[i]) * 32767.0f));
    return sounded;
}

} // namespace Audio
