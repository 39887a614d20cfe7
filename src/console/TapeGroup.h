#pragma once
// The tape group of the control panel: "戻し", "送り", "■" and "調整" over
// the announcement tape. It owns the tape (mdlK_Tape) and mirrors its state;
// the tape is handed its sound, settings and speech engine when the group is
// made.

#include "sound/mdlK_Tape.h"

#include <QGroupBox>

#include <functional>

class QPushButton;

class TapeGroup : public QGroupBox {
    Q_OBJECT
public:
    // Opens the voice settings of an engine, owned by a window, with a title.
    using SettingsDialogRunner =
        std::function<void(QWidget *owner, SpeechEngine *engine, const QString &title)>;

    TapeGroup(SoundPort &sound, const PreBroadcastSoundOptions &settings,
              SpeechEngineFactory makeEngine, std::function<QString()> osName = {},
              QWidget *parent = nullptr);

    KTape &tape() { return m_tape; }
    // The window that owns the settings dialog; the group's window when unset.
    void setDialogOwner(QWidget *owner) { m_owner = owner; }
    void setSettingsDialogRunner(SettingsDialogRunner runner) { m_runner = std::move(runner); }

    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *setButton() const { return m_set; }

private:
    void sync();
    void adjust();

    KTape m_tape;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_stop;
    QPushButton *m_set;
    QWidget *m_owner = nullptr;
    SettingsDialogRunner m_runner;
};
