/*
 * Builds a modal form on the speech engine's current settings, lets the user try them out and
 * writes them back on OK. The controls are filled once from the engine, and from then on chosen()
 * reads the values straight from them, both for the sample and for the final result. The engine is
 * held by reference, so it must outlive the dialog.
 */
#include "console/SpeechSettingsDialog.h"

#include "reslib/KeepInReach.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// The range must come before the value: a new slider spans 0 to 99, so a speed of 200 set first
// would be cut to 99. A value outside the range is clamped, so a stored speed of 50 opens as 80,
// and OK then writes 80 back.
QSlider *slider(QWidget *parent, const char *name, int lo, int hi, int value) {
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setValue(value);
    s->setMinimumWidth(200);
    return s;
}
} // namespace

SpeechSettingsDialog::SpeechSettingsDialog(QWidget *owner, SpeechEngine &engine,
                                           const QString &title)
    : QDialog(owner), m_engine(engine) {
    setWindowTitle(title);
    const VoiceSettings v = engine.settings();
    m_voice = new QComboBox(this);
    m_voice->setObjectName(QStringLiteral("cboVoice"));
    m_voice->addItems(engine.voices());
    // A stored voice that the engine does not list is added as an entry of its own. Without it the
    // box would stay on another voice, and OK would change the setting unnoticed.
    if (m_voice->findText(v.voice) < 0)
        m_voice->addItem(v.voice);
    m_voice->setCurrentText(v.voice);
    m_speed = slider(this, "sldSpeed", 80, 400, v.speed);
    m_pitch = slider(this, "sldPitch", 0, 100, v.pitch);
    m_volume = slider(this, "sldVolume", 0, 200, v.volume);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("声"), m_voice);
    form->addRow(QStringLiteral("速さ"), m_speed);
    form->addRow(QStringLiteral("高さ"), m_pitch);
    form->addRow(QStringLiteral("音量"), m_volume);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // The action role neither accepts nor rejects, so the dialog stays open and the sample can be
    // repeated.
    auto *listen = buttons->addButton(QStringLiteral("試聴"), QDialogButtonBox::ActionRole);
    listen->setObjectName(QStringLiteral("cmdListen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(listen, &QPushButton::clicked, this, [this] {
        const VoiceSettings before = m_engine.settings();
        // The trial values are in the engine only around the speak call, so Cancel has nothing to
        // undo.
        m_engine.setSettings(chosen());
        m_engine.speak(QStringLiteral("次は、市役所前です。"));
        m_engine.setSettings(before); // kept only when OK is pressed
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

VoiceSettings SpeechSettingsDialog::chosen() const {
    VoiceSettings v;
    v.voice = m_voice->currentText();
    v.speed = m_speed->value();
    v.pitch = m_pitch->value();
    v.volume = m_volume->value();
    return v;
}

void SpeechSettingsDialog::run(QWidget *owner, SpeechEngine &engine, const QString &title) {
    SpeechSettingsDialog dialog(owner, engine, title);
    keepInReach(&dialog);
    // exec() blocks until the dialog is closed. The dialog is a local object, so its controls
    // still hold their values when chosen() reads them afterwards.
    if (dialog.exec() == QDialog::Accepted)
        engine.setSettings(dialog.chosen());
}
