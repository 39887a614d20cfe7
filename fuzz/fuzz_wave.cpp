// Sound decoding on any bytes named as a wave file: what a file claims never
// takes memory beyond what it holds and the documented cap.
#include "FuzzFiles.h"

#include "audio/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("chime.wav"), data, size);
    const std::shared_ptr<Audio::PcmClip> clip = Audio::decodeWaveFile(path);
    if (clip)
        FUZZ_CHECK(clip->seconds() <= Audio::kMaxWaveSeconds + 1);
    return 0;
}
