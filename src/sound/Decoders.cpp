#include "sound/Decoders.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Audio {

std::shared_ptr<PcmClip> decodeWaveFile(const QString &path) {
    QFile file;
    if (RegularFile::open(file, path) != 0)
        return nullptr;
    // libsndfile reads the descriptor opened here: a regular file, never a
    // FIFO or a device by another name.
    SF_INFO info{};
    SNDFILE *sf = sf_open_fd(file.handle(), SFM_READ, &info, 0);
    if (!sf)
        return nullptr;
    std::shared_ptr<PcmClip> clip;
    if (info.channels > 0 && info.channels <= kMaxWaveChannels && info.samplerate > 0 &&
        info.samplerate <= kMaxWaveRate) {
        // What the header claims is never allocated up front: the samples are
        // read block by block, so a file holds only what it really decodes
        // to, and at most kMaxWaveSeconds of it.
        const auto channels = size_t(info.channels);
        const sf_count_t cap = std::min(sf_count_t(info.samplerate) * kMaxWaveSeconds,
                                        sf_count_t(kMaxWaveSamples / info.channels));
        const sf_count_t wanted = info.frames > 0 ? std::min(info.frames, cap) : cap;
        constexpr sf_count_t kBlock = 8192;
        std::vector<float> raw;
        sf_count_t frames = 0;
        while (frames < wanted) {
            const sf_count_t ask = std::min(kBlock, wanted - frames);
            raw.resize(size_t(frames + ask) * channels);
            const sf_count_t got = sf_readf_float(sf, raw.data() + size_t(frames) * channels, ask);
            if (got <= 0)
                break;
            frames += got;
        }
        if (frames > 0) {
            clip = std::make_shared<PcmClip>();
            clip->samples = toMixerFormat(raw.data(), frames, info.channels, info.samplerate);
            if (clip->samples.isEmpty())
                clip.reset();
        }
    }
    sf_close(sf);
    return clip;
}

namespace {

// One synthesizer for the whole program: the soundfont is big, so it is
// loaded once, on the first MIDI file, and renders one file at a time.
struct MidiSynth {
    QMutex lock;
    QString fontPath = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    bool tried = false;

    bool ensure() {
        if (synth)
            return true;
        if (tried)
            return false;
        tried = true;
        fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
        fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.threadsafe-api", 1);
        fluid_settings_setnum(settings, "synth.gain", 0.5);
        synth = new_fluid_synth(settings);
        const QByteArray font = QFile::encodeName(fontPath);
        if (!synth || fluid_synth_sfload(synth, font.constData(), 1) == FLUID_FAILED) {
            if (synth)
                delete_fluid_synth(synth);
            delete_fluid_settings(settings);
            synth = nullptr;
            settings = nullptr;
            return false;
        }
        return true;
    }
};

MidiSynth &midi() {
    static MidiSynth instance;
    return instance;
}

} // namespace

QString midiSoundFont() {
    QMutexLocker lock(&midi().lock);
    return midi().fontPath;
}

void setMidiSoundFont(const QString &path) {
    QMutexLocker lock(&midi().lock);
    if (!midi().synth) {
        midi().fontPath = path;
        midi().tried = false;
    }
}

bool midiSoundFontLoaded() {
    QMutexLocker lock(&midi().lock);
    return midi().synth != nullptr;
}

std::shared_ptr<PcmClip> renderMidiFile(const QString &path, double maxSeconds) {
    QFile f;
    if (RegularFile::open(f, path) != 0)
        return nullptr;
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(f, kMaxMidiFileBytes, &tooLarge);
    f.close();
    if (tooLarge || bytes.size() < 14 || !bytes.startsWith("MThd"))
        return nullptr;

    MidiSynth &m = midi();
    QMutexLocker lock(&m.lock);
    if (!m.ensure())
        return nullptr;
    fluid_synth_system_reset(m.synth);
    fluid_player_t *player = new_fluid_player(m.synth);
    if (!player)
        return nullptr;
    std::shared_ptr<PcmClip> clip;
    if (fluid_player_add_mem(player, bytes.constData(), size_t(bytes.size())) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        clip = std::make_shared<PcmClip>();
        constexpr int kBlock = 512;
        std::vector<float> left(kBlock), right(kBlock);
        const auto maxFrames = qsizetype(maxSeconds * kRate);
        qsizetype frames = 0;
        int quietBlocks = 0;
        while (frames < maxFrames) {
            if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING)
                break;
            if (fluid_synth_write_float(m.synth, kBlock, left.data(), 0, 1, right.data(), 0, 1) !=
                FLUID_OK)
                break;
            float peak = 0.0f;
            for (int i = 0; i < kBlock; ++i) {
                clip->samples.append(left[size_t(i)]);
                clip->samples.append(right[size_t(i)]);
                peak = std::max(peak, std::fabs(left[size_t(i)]) + std::fabs(right[size_t(i)]));
            }
            frames += kBlock;
            // The player keeps reporting "playing" for seconds after the end,
            // and released voices stay "active" long after they are heard:
            // the piece is over once the last tick has passed and no voice
            // sounds, or what sounds stays below hearing (about -80 dB) for a
            // tenth of a second.
            const int total = fluid_player_get_total_ticks(player);
            const bool pastEnd = total > 0 && fluid_player_get_current_tick(player) >= total;
            if (pastEnd && fluid_synth_get_active_voice_count(m.synth) == 0)
                break;
            quietBlocks = pastEnd && peak < 2e-4f ? quietBlocks + 1 : 0;
            if (quietBlocks >= kRate / 10 / kBlock)
                break;
        }
        if (clip->samples.isEmpty())
            clip.reset();
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_all_sounds_off(m.synth, -1);
    return clip;
}

} // namespace Audio
