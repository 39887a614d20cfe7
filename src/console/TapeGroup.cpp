/*
 * Puts four buttons over an announcement tape and keeps them in step with it. A click goes
 * straight to the tape, and the tape answers with stateChanged, on which sync() copies caption and
 * enabled states back to the widgets. The state is thus kept in the tape and not in the controls.
 * The adjust button is the exception: it opens the voice settings for the tape's engine.
 */
#include "console/TapeGroup.h"

#include "base/Fonts.h"

#include "console/SpeechSettingsDialog.h"

#include <QPushButton>

namespace {
// Tab focus alone means that a mouse click works the button without taking the keyboard focus from
// another control.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                        bool green) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::TabFocus);
    if (green) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(0, 192, 0));
        b->setPalette(p);
        b->setAutoFillBackground(true);
    }
    return b;
}
} // namespace

TapeGroup::TapeGroup(SoundPort &sound, const PreBroadcastSoundOptions &settings,
                     SpeechEngineFactory makeEngine, std::function<QString()> osName,
                     QWidget *parent)
    : QGroupBox(parent), m_tape(sound, settings, std::move(makeEngine), std::move(osName)) {
    setObjectName(QStringLiteral("grpK_Tape"));
    setFixedSize(86, 85);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(150, 150, 150));
    p.setColor(QPalette::WindowText, QColor(255, 255, 0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(255, 255, 0));
    setPalette(p);

    // The geometry tiles the fixed 86 x 85 box: the left column ends at 5 + 39 = 44, where the
    // right one starts, and the upper row ends at 15 + 46 = 61, one pixel above the lower.
    m_back = makeButton(this, "cmdTapeBack", QStringLiteral("戻し"), {5, 15, 39, 46}, true);
    m_next = makeButton(this, "cmdTapeNext", QStringLiteral("送り"), {44, 15, 38, 46}, true);
    m_stop = makeButton(this, "cmdTapeStop", QStringLiteral("■"), {5, 62, 39, 20}, false);
    m_set = makeButton(this, "cmdTapeSet", QStringLiteral("調整"), {44, 62, 38, 20}, false);

    connect(m_next, &QPushButton::clicked, this, [this] { m_tape.TapeForward(); });
    connect(m_back, &QPushButton::clicked, this, [this] { m_tape.TapeBack(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_tape.StopSpeech(); });
    connect(m_set, &QPushButton::clicked, this, [this] { adjust(); });
    connect(&m_tape, &KTape::stateChanged, this, [this] { sync(); });
    // The first call sets the initial state. It must follow the four makeButton calls, because
    // sync() uses every button pointer.
    sync();
}

void TapeGroup::sync() {
    // A title measures its text, which waits for the fonts.
    whenFontsKnown(this, [this] { setTitle(m_tape.caption()); });
    // Group and buttons are set separately: a button works only when both are enabled, and one
    // disabled by itself stays so when the group comes back. Enabling these widgets directly lasts
    // only until the next sync().
    setEnabled(m_tape.groupEnabled());
    for (QPushButton *b : {m_back, m_next, m_stop, m_set})
        b->setEnabled(m_tape.buttonsEnabled());
}

void TapeGroup::adjust() {
    SpeechEngine *engine = m_tape.engine();
    if (!engine)
        return;
    // Without an owner set, the window that holds the group at the time of the click is used, so
    // the group may be moved to another parent after it is made.
    QWidget *owner = m_owner ? m_owner : window();
    const QString title = QStringLiteral("音声の調節");
    if (m_runner)
        m_runner(owner, engine, title);
    else
        SpeechSettingsDialog::run(owner, *engine, title);
}
