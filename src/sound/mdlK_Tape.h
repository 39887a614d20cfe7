#pragma once
// The announcement tape: the current route's list, the tape position, and
// what the two tape buttons do (the sound before a row, the spoken row and
// the fare-display step the row asks for). The buttons themselves live in
// the tape group of the control panel, which mirrors the state kept here.

#include "model/Options.h"
#include "sound/AnnouncementList.h"
#include "sound/SoundPort.h"
#include "sound/SpeechEngine.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// Makes the speech engine at InitSpeech; none (speech unusable) when empty
// or when it returns nullptr.
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

class KTape : public QObject, public AnnouncementPort {
    Q_OBJECT
public:
    // `sound` plays the sounds before a row, with `settings` as they stand
    // when a button is pressed; `osName` is GetOsInfo when empty.
    KTape(SoundPort &sound, const PreBroadcastSoundOptions &settings,
          SpeechEngineFactory makeEngine, std::function<QString()> osName = {},
          QObject *parent = nullptr);
    ~KTape() override;

    void InitSpeech();
    void ReleaseSpeech();
    void LoadAnnouncementList(const QString &folder, const QString &route) override;
    void TapeForward();
    void TapeBack();
    void SpeakRow(const QString &english = {});
    void StopSpeech();

    bool SpeechAvailable() const { return m_speechAvailable; }
    SpeechEngine *engine() const { return m_engine.get(); }
    const AnnouncementList &list() const { return m_list; }

    // What the tape group shows.
    bool groupEnabled() const { return m_groupEnabled; }
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    QString caption() const { return m_caption; }
    // The display clear and its release switch the group (not the buttons).
    void setGroupEnabled(bool on);
    // The English sentence that follows an announcement, for the board row
    // `rowStep` (-1, 0, +1) from the current one, where the announcement's
    // step takes it; empty: none. Set by the board's language feature.
    void setEnglishFollowing(std::function<QString(int rowStep)> sentence) {
        m_englishFollowing = std::move(sentence);
    }

signals:
    void stateChanged();
    // A row asks the fare display to step the same way.
    void stepRequested(StepDirection direction);

private:
    void step(StepDirection direction, const PreBroadcastSoundOptions &s, const QString &file,
              const QString &suffix);
    void stepFareDisplay(StepDirection direction);
    QString flagFile(const PreBroadcastSoundOptions &s, qint16 flag) const;
    bool isVista() const;

    SoundPort &m_sound;
    const PreBroadcastSoundOptions &m_settings;
    SpeechEngineFactory m_makeEngine;
    std::function<QString()> m_osName;
    std::function<QString(int rowStep)> m_englishFollowing;
    std::unique_ptr<SpeechEngine> m_engine;
    AnnouncementList m_list;
    bool m_speechAvailable = false;
    bool m_groupEnabled = false;
    bool m_buttonsEnabled = false;
    QString m_caption;
};
