#pragma once
// The speech engine of the announcements: speak in the background, stop,
// a status value and the voice settings. The program's own engine is
// JapaneseSpeechEngine (audio/).

#include <QString>
#include <QStringList>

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
    // Speaks `text`, then `english` in an English voice, as one announcement
    // on the same channel: stop cuts off both. An engine without an English
    // voice speaks `text` alone.
    virtual bool speakWithEnglish(const QString &text, const QString &english) {
        (void)english;
        return speak(text);
    }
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
    // The readings table of the announcements (words and how to read them),
    // read from `path` now and used from the next announcement; no file, no
    // table. An engine that reads by other means may ignore it.
    virtual void setReadingsFile(const QString &path) { (void)path; }
};
