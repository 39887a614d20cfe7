#pragma once
// The built-in speech engine: reads Japanese through MeCab (pronunciation)
// and espeak-ng (voice) on a worker thread and plays on the mixer's speech
// slot, so stop cuts it off at once.

#include "sound/SpeechEngine.h"

#include <memory>

namespace Audio {
class AudioOutput;
class Mixer;
} // namespace Audio

class JapaneseSpeechEngine : public SpeechEngine {
public:
    // Plays on `mixer`; when `output` is given, an announcement is refused
    // while it has no device (nobody would hear it and nothing would drain
    // the voice). `settingsFile` empty: the engine's own per-user file.
    explicit JapaneseSpeechEngine(Audio::Mixer &mixer, Audio::AudioOutput *output = nullptr,
                                  const QString &settingsFile = {});
    ~JapaneseSpeechEngine() override;

    // True when the voice data and the dictionary are installed (nothing is
    // loaded: that happens on the first announcement).
    static bool canSpeak();
    // Loads the voice ahead of the first announcement (any thread): the
    // synthesizer and the voice of the settings file (the engine's own per
    // user when empty), so that the first announcement finds them ready.
    static void prepareVoice(const QString &settingsFile = {});

    // Reads the text's first MaxSpokenChars characters; the rest is not read.
    // The voice renders a few seconds ahead of the sound card, no more.
    bool speak(const QString &text) override;
    // The English part in espeak-ng's "en" voice, with the same speed, pitch
    // and volume, right after the Japanese on the speech slot.
    bool speakWithEnglish(const QString &text, const QString &english) override;
    static constexpr int MaxSpokenChars = 1000;
    void stop() override;
    qint32 status() const override;
    QStringList voices() const override;
    VoiceSettings settings() const override;
    void setSettings(const VoiceSettings &settings) override;
    void setReadingsFile(const QString &path) override;

    // Blocks until the worker has nothing left to prepare (tests, bench).
    void waitIdle(int timeoutMs = 10000) const;
    // The katakana the last announcement was read as.
    QString lastReading() const;

private:
    struct Worker;
    std::unique_ptr<Worker> m;
};
