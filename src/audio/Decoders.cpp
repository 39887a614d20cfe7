#include "audio/Decoders.h"

#include "base/RegularFile.h"

#include <QFile>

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

} // namespace Audio
