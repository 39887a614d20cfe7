#pragma once
// The announcement tape: the current route's list, the tape position, and
// what the two tape buttons do (the sound before a row, the spoken row and
// the fare-display step the row asks for). The buttons themselves live in
// the tape group of the control panel, which mirrors the state kept here.

#include "model/Options.h"
#include "sound/AnnouncementList.h"
#include "sound/SpeechEngine.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class KTape : public QObject {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
    using SoundPlayer =
        std::function<void(const QString &file, const QString &suffix, short sync, short delay)>;
    using SettingsSource = std::function<PreBroadcastSoundOptions()>;
    using OsName = std::function<QString()>;
    // +1: data forward, -1: data back (the fare display's steps).
    using Stepper = std::function<void(int direction)>;

    // Empty functions take the program's own: the built-in Japanese engine,
    // mdlSndAPI::PlaySoundFile, default options, GetOsInfo, no stepping.
    explicit KTape(QObject *parent = nullptr);
    ~KTape() override;

    void setEngineFactory(EngineFactory f) { m_factory = std::move(f); }
    void setSoundPlayer(SoundPlayer p) { m_player = std::move(p); }
    void setSettingsSource(SettingsSource s) { m_settings = std::move(s); }
    void setOsName(OsName n) { m_osName = std::move(n); }
    void setStepper(Stepper s) { m_stepper = std::move(s); }

    void InitSpeech();
    void ReleaseSpeech();
    void LoadAnnouncementList(const QString &folder, const QString &route);
    void TapeForward();
    void TapeBack();
    void SpeakRow();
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

signals:
    void stateChanged();

private:
    void step(int direction, const PreBroadcastSoundOptions &s, const QString &file,
              const QString &suffix);
    QString flagFile(const PreBroadcastSoundOptions &s, qint16 flag) const;
    bool isVista() const;

    EngineFactory m_factory;
    SoundPlayer m_player;
    SettingsSource m_settings;
    OsName m_osName;
    Stepper m_stepper;
    std::unique_ptr<SpeechEngine> m_engine;
    AnnouncementList m_list;
    bool m_speechAvailable = false;
    bool m_groupEnabled = false;
    bool m_buttonsEnabled = false;
    QString m_caption;
};
