#pragma once
// The voice settings of the speech engine: voice, speed, pitch and volume,
// with a sample to listen to. OK keeps them in the engine's own settings.

#include "sound/SpeechEngine.h"

#include <QDialog>

class QComboBox;
class QSlider;

class SpeechSettingsDialog : public QDialog {
    Q_OBJECT
public:
    SpeechSettingsDialog(QWidget *owner, SpeechEngine &engine, const QString &title);
    VoiceSettings chosen() const;

    // Shows the dialog modally; OK applies the settings to the engine.
    static void run(QWidget *owner, SpeechEngine &engine, const QString &title);

private:
    SpeechEngine &m_engine;
    QComboBox *m_voice;
    QSlider *m_speed;
    QSlider *m_pitch;
    QSlider *m_volume;
};
