#pragma once
// The speech engine of the announcements: speak in the background, stop,
// a status value and the voice settings. The built-in engine reads Japanese
// through MeCab (pronunciation) and espeak-ng (voice) on a worker thread and
// plays on the mixer's speech slot, so stop cuts it off at once.

#include <QString>
#include <QStringList>

#include <memory>

namespace Audio {
class Mixer;
}

struct VoiceSettings {
    QString voice = QStringLiteral("ja");
    int speed = 150;  // words per minute, 80 .. 400
    int pitch = 50;   // 0 .. 100
    int volume = 100; // 0 .. 200
    bool operator==(const VoiceSettings &) const = default;
};

class SpeechEngine {
public:
    // The status values.
    static constexpr qint32 kIdle = 0;
    static constexpr qint32 kSpeaking = 1;
    static constexpr qint32 kError = -1;

    virtual ~SpeechEngine() = default;
    // Starts speaking `text` in the background; false when it cannot.
    virtual bool speak(const QString &text) = 0;
    // Cuts off what is being spoken (and what waits to be spoken).
    virtual void stop() = 0;
    // kSpeaking while an announcement sounds or is being prepared, kError
    // when the last announcement failed (the voice or the dictionary did not
    // load), else kIdle.
    virtual qint32 status() const = 0;

    virtual QStringList voices() const = 0;
    virtual VoiceSettings settings() const = 0;
    // Takes effect from the next announcement and is kept for next time.
    virtual void setSettings(const VoiceSettings &settings) = 0;
};

class JapaneseSpeechEngine : public SpeechEngine {
public:
    // `settingsFile` empty: the engine's own per-user settings file.
    explicit JapaneseSpeechEngine(Audio::Mixer &mixer, const QString &settingsFile = {});
    ~JapaneseSpeechEngine() override;

    // True when the voice data and the dictionary are installed (nothing is
    // loaded: that happens on the first announcement).
    static bool canSpeak();
    // Makes the engine on the program's mixer; nullptr when it cannot speak.
    static std::unique_ptr<SpeechEngine> create();

    bool speak(const QString &text) override;
    void stop() override;
    qint32 status() const override;
    QStringList voices() const override;
    VoiceSettings settings() const override;
    void setSettings(const VoiceSettings &settings) override;

    // Blocks until the worker has nothing left to prepare (tests, bench).
    void waitIdle(int timeoutMs = 10000) const;
    // The katakana the last announcement was read as.
    QString lastReading() const;

private:
    struct Worker;
    std::unique_ptr<Worker> m;
};
