#pragma once
// Sources of sound for the mixer. Every source delivers interleaved stereo
// floats at the mixer rate; a source that returns fewer frames than asked
// has ended.

#include <QByteArray>
#include <QMutex>
#include <QVector>

#include <atomic>
#include <memory>

namespace Audio {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Adds up to `frames` frames into `out` (interleaved stereo, summed, not
    // overwritten). Returns the frames produced; fewer than asked = ended.
    virtual int mixInto(float *out, int frames) = 0;
    // True once the source plays its sound. One that waits for its first
    // samples (a voice still being rendered, a MIDI file whose soundfont
    // still loads) fills the wait with silence that is no part of it.
    virtual bool sounding() const { return true; }
};

// A decoded sound held in memory (wave files, rendered MIDI).
struct PcmClip {
    QVector<float> samples; // interleaved stereo at kRate
    int frames() const { return int(samples.size() / kChannels); }
    double seconds() const { return double(frames()) / kRate; }
};

// Turns `inFrames` frames of `inChannels` interleaved floats at `inRate` into
// stereo at kRate (mono is copied to both sides, more channels keep the first
// two). Linear interpolation; enough for chimes and speech.
QVector<float> toMixerFormat(const float *in, qsizetype inFrames, int inChannels, int inRate);

class ClipSource : public PcmSource {
public:
    explicit ClipSource(std::shared_ptr<const PcmClip> clip) : m_clip(std::move(clip)) {}
    int mixInto(float *out, int frames) override;

private:
    std::shared_ptr<const PcmClip> m_clip;
    qsizetype m_pos = 0; // in frames
};

// A stream that a producer (the speech worker) fills while the mixer drains
// it. Until the producer calls finish(), a shortage is played as silence.
class StreamSource : public PcmSource {
public:
    // Appends 16-bit mono samples at `rate`.
    void pushMono16(const short *samples, int count, int rate);
    void finish();
    int mixInto(float *out, int frames) override;
    // From the first sample mixed on.
    bool sounding() const override { return m_sounding.load(); }
    bool finished() const { return m_finished.load(); }
    qsizetype pending() const;

private:
    mutable QMutex m_lock;
    QVector<float> m_buffer; // stereo at kRate
    qsizetype m_readPos = 0;
    double m_phase = 0.0; // resampling carry between pushes
    float m_last = 0.0f;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_sounding{false};
};

} // namespace Audio
