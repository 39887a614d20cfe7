/*
 * Sound is brought to stereo floats at the mixer rate and added to what the output buffer already
 * holds. toMixerFormat() converts a whole buffer at once, while StreamSource resamples each chunk
 * as it is pushed and keeps the phase and last sample for the next one. The stream's buffer is
 * shared by producer and mixer under its lock; a clip is only read, from a position its source
 * keeps. A short return ends a source, so a stream gives one only after finish().
 */
#include "audio/PcmSource.h"

#include <QMutexLocker>

#include <algorithm>

namespace Audio {

QVector<float> toMixerFormat(const float *in, qsizetype inFrames, int inChannels, int inRate) {
    QVector<float> out;
    if (!in || inFrames <= 0 || inChannels <= 0 || inRate <= 0)
        return out;
    auto sample = [&](qsizetype frame, int side) {
        const int ch = inChannels == 1 ? 0 : std::min(side, inChannels - 1);
        return in[frame * inChannels + ch];
    };
    if (inRate == kRate) {
        out.resize(inFrames * kChannels);
        for (qsizetype f = 0; f < inFrames; ++f) {
            out[f * 2] = sample(f, 0);
            out[f * 2 + 1] = sample(f, 1);
        }
        return out;
    }
    const double step = double(inRate) / kRate;
    // Rounded down: 3 frames at 22050 Hz have a step of 0.5 and give 6. The last lies at 2.5, past
    // the final input frame, so the clamp on `j` below holds that frame's value. A single frame at
    // 96000 Hz gives none.
    const auto outFrames = qsizetype(double(inFrames) / step);
    out.resize(outFrames * kChannels);
    for (qsizetype f = 0; f < outFrames; ++f) {
        const double pos = double(f) * step;
        const auto i = qsizetype(pos);
        const auto frac = float(pos - double(i));
        const qsizetype j = std::min(i + 1, inFrames - 1);
        for (int side = 0; side < 2; ++side)
            out[f * 2 + side] = sample(i, side) * (1.0f - frac) + sample(j, side) * frac;
    }
    return out;
}

int ClipSource::mixInto(float *out, int frames) {
    // Without a clip nothing is left, so the source ends on its first pull.
    const qsizetype left = m_clip ? m_clip->frames() - m_pos : 0;
    const int n = int(std::min<qsizetype>(frames, std::max<qsizetype>(left, 0)));
    const float *src = m_clip ? m_clip->samples.constData() + m_pos * kChannels : nullptr;
    for (int i = 0; i < n * kChannels; ++i)
        out[i] += src[i];
    m_pos += n;
    return n;
}

void StreamSource::pushMono16(const short *samples, int count, int rate) {
    if (!samples || count <= 0 || rate <= 0)
        return;
    QMutexLocker lock(&m_lock);
    // Linear resampling that carries its phase across pushes, so chunk
    // borders do not click.
    const double step = double(rate) / kRate;
    // Positions count from the last sample of the previous push (index -1).
    auto at = [&](int k) { return k < 0 ? m_last : float(samples[k]) / 32768.0f; };
    // Position 0 is the previous push's last sample and position 1 is samples[0], so output trails
    // the input by one sample and never needs one not yet pushed. At 48000 Hz the step is about
    // 1.088: a push of 3 samples yields positions 0, 1.088 and 2.177, and the next one, 3.265, is
    // carried over as a phase of 0.265.
    double pos = m_phase;
    while (pos < count) {
        const auto i = int(pos);
        const auto frac = float(pos - double(i));
        const float v = at(i - 1) + (at(i) - at(i - 1)) * frac;
        m_buffer.append(v);
        m_buffer.append(v);
        pos += step;
    }
    m_phase = pos - count;
    m_last = float(samples[count - 1]) / 32768.0f;
}

void StreamSource::finish() {
    m_finished.store(true);
}

qsizetype StreamSource::pending() const {
    QMutexLocker lock(&m_lock);
    return (m_buffer.size() - m_readPos) / kChannels;
}

int StreamSource::mixInto(float *out, int frames) {
    QMutexLocker lock(&m_lock);
    const qsizetype avail = (m_buffer.size() - m_readPos) / kChannels;
    const int n = int(std::min<qsizetype>(frames, avail));
    const float *src = m_buffer.constData() + m_readPos;
    for (int i = 0; i < n * kChannels; ++i)
        out[i] += src[i];
    m_readPos += qsizetype(n) * kChannels;
    if (n > 0)
        m_sounding.store(true);
    // Dropping played samples moves the rest down, so it waits until over 65536 floats are played
    // and they outnumber those left. The move then costs less than what was played.
    if (m_readPos > (1 << 16) && m_readPos * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_readPos);
        m_readPos = 0;
    }
    // When the producer calls finish() after its last push, a true flag seen here means `avail`
    // counted everything: that push needed the lock held here.
    if (n < frames && !m_finished.load())
        return frames; // shortage while the producer still works: silence
    return n;
}

} // namespace Audio
