// The speech settings file on any bytes: what the engine takes from it is the
// Japanese voice or one of its variants by name (never a path for the voice
// engine to open), and values inside their ranges.
#include "FuzzFiles.h"

#include "audio/JapaneseSpeechEngine.h"
#include "audio/Mixer.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Audio::Mixer mixer;
    static const QRegularExpression named(QStringLiteral("^ja(\\+[A-Za-z0-9_-]+)?$"));
    const QString path = fuzzFile(QStringLiteral("speech.ini"), data, size);
    JapaneseSpeechEngine engine(mixer, nullptr, path);
    const VoiceSettings v = engine.settings();
    FUZZ_CHECK(named.match(v.voice).hasMatch());
    FUZZ_CHECK(v.speed >= 80 && v.speed <= 400);
    FUZZ_CHECK(v.pitch >= 0 && v.pitch <= 100);
    FUZZ_CHECK(v.volume >= 0 && v.volume <= 200);
    return 0;
}
