/*
 * Assembles the driver's console and turns clicks and keyboard input into signals for the route
 * operation. A key press is caught by an event filter, mapped to a button and clicked there, so
 * mouse and keyboard share one path and the same enabled checks. The two entry frames share
 * m_hiddenEntryFrame, which decides both what is visible and where entry keys and the reset key
 * go. The constructor builds the controls; load() must follow to shape the keys and start the
 * speech.
 */
#include "console/frmCtl.h"

#include "base/GivenOr.h"

#include "console/BacklightGroup.h"
#include "console/ConsoleKeys.h"
#include "console/ConsoleLayout.h"
#include "console/ConsoleLook.h"
#include "console/ConsolePreview.h"
#include "console/TapeGroup.h"
#include "model/Options.h"
#include "reslib/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace ConsoleLook;

// The sound port and the options are kept as references, so both must outlive the console.
frmCtl::frmCtl(SoundPort &sound, const Options &options, SpeechEngineFactory makeEngine,
               const PreviewServices &preview, Prompts *prompts, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sound(sound), m_options(options), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setFixedSize(ClientWidth, ClientHeight);
    paintBlack(this);

    // The two route-entry frames lie on each other at the same place.
    for (int i = 0; i < 2; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        frame->setGeometry(ConsoleLayout::EntryFrame);
        paintBlack(frame);
        frame->installEventFilter(this);
        m_frames[static_cast<size_t>(i)] = frame;
    }
    buildListFrame(m_frames[0]);
    buildKeypad(m_frames[1]);
    // The console starts with the keypad, frame 1, in front and the digit lists hidden.
    sendEntryFrameBehind(0);

    buildStepping();
    buildGroups(std::move(makeEngine), preview);

    // The keys work the console whichever of its controls holds the focus.
    installEventFilter(this);
    // findChildren() goes through all levels, so controls inside the frames and groups are covered
    // too. It sees only what exists now: a control made later needs its own filter. The entry
    // frames are met a second time here, but Qt keeps a filter once per object, so a double-click
    // is still handled once.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    setKeyTooltips();
}

// Needs every button in place, so it runs last in the constructor. In m_keys the positions 0 to 9
// are the digits, 10 is the route key and 11 the section key; consoleKey() relies on the same
// order.
void frmCtl::setKeyTooltips() {
    using ConsoleKeys::Action;
    using ConsoleKeys::tooltip;
    for (int d = 0; d < 10; ++d)
        m_keys[static_cast<size_t>(d)]->setToolTip(tooltip(Action::Digit, d));
    m_keys[10]->setToolTip(tooltip(Action::Route));
    m_keys[11]->setToolTip(tooltip(Action::Section));
    for (QPushButton *b : m_resetButtons)
        b->setToolTip(tooltip(Action::Reset));
    m_stepButtons[0]->setToolTip(tooltip(Action::StepBack));
    m_stepButtons[1]->setToolTip(tooltip(Action::StepForward));
    m_displayClear->setToolTip(tooltip(Action::DisplayClear));
    m_lateNight->setToolTip(tooltip(Action::LateNight));
    m_settings->setToolTip(tooltip(Action::Options));
    m_tapeGroup->backButton()->setToolTip(tooltip(Action::TapeBack));
    m_tapeGroup->nextButton()->setToolTip(tooltip(Action::TapeForward));
    m_tapeGroup->stopButton()->setToolTip(tooltip(Action::TapeStop));
    for (QFrame *frame : m_frames)
        frame->setToolTip(QStringLiteral("ダブルクリック または F2: もう一方の入力を前に"));
}

// Returns true for every key that belongs to the console, even when nothing is clicked. A digit
// typed while the lists are in front is therefore swallowed and does not reach the focused
// control.
bool frmCtl::consoleKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    using ConsoleKeys::Action;
    const ConsoleKeys::Press press = ConsoleKeys::pressFor(key, modifiers);
    if (press.action == Action::None)
        return false;
    // A key held down works its button once, as a button held down does.
    if (autoRepeat)
        return true;
    // What a key presses is the button itself: a disabled button (during a
    // reset, before the first one) ignores it, as it ignores a click. The
    // entry keys are the keypad's, when the keypad is in front.
    QAbstractButton *button = nullptr;
    const bool keypadInFront = frontEntryFrame() == 1;
    switch (press.action) {
    case Action::None:
        break;
    case Action::Digit:
        button = keypadInFront ? m_keys[static_cast<size_t>(press.digit)] : nullptr;
        break;
    case Action::Route:
        button = keypadInFront ? m_keys[10] : nullptr;
        break;
    case Action::Section:
        button = keypadInFront ? m_keys[11] : nullptr;
        break;
    case Action::Reset:
        // Each entry frame has its own reset button, so the key resets from the entry that the
        // user sees.
        button = m_resetButtons[static_cast<size_t>(frontEntryFrame())];
        break;
    case Action::StepBack:
        button = m_stepButtons[0];
        break;
    case Action::StepForward:
        button = m_stepButtons[1];
        break;
    case Action::TapeBack:
        button = m_tapeGroup->backButton();
        break;
    case Action::TapeForward:
        button = m_tapeGroup->nextButton();
        break;
    case Action::TapeStop:
        button = m_tapeGroup->stopButton();
        break;
    case Action::DisplayClear:
        button = m_displayClear;
        break;
    case Action::LateNight:
        button = m_lateNight;
        break;
    case Action::Options:
        button = m_settings;
        break;
    case Action::SwapEntryFrame:
        // While setRouteControlsEnabled(false) holds, the front frame is disabled and the frames
        // cannot be swapped from the keyboard.
        if (m_frames[static_cast<size_t>(frontEntryFrame())]->isEnabled())
            sendEntryFrameBehind(frontEntryFrame());
        return true;
    }
    // isEnabled() is also false when a parent is disabled, so disabling m_frame6 blocks the
    // late-night key as well. click() flips a checkable button just as the mouse does.
    if (button && button->isEnabled())
        button->click();
    return true;
}

void frmCtl::buildStepping() {
    m_displayClear = new QPushButton(QStringLiteral("表示消去"), this);
    m_displayClear->setObjectName(QStringLiteral("Check1"));
    m_displayClear->setCheckable(true);
    m_displayClear->setGeometry(ConsoleLayout::DisplayClear);
    m_displayClear->setEnabled(false);
    m_displayClear->setFocusPolicy(Qt::NoFocus);
    // clicked comes after the button has flipped, so displayClearClicked() reads the new state.
    // Setting the check from code does not emit it.
    connect(m_displayClear, &QPushButton::clicked, this, [this] { displayClearClicked(); });

    const QString captions[2] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
    // The index is also the direction: 0 steps back and 1 forward, and stepButton() casts it to
    // StepDirection. The buttons stay disabled until enableStepping() or
    // setRouteControlsEnabled(true).
    for (int i = 0; i < 2; ++i) {
        QPushButton *b = makeWrappingButton(captions[i], this);
        b->setObjectName(QStringLiteral("Command2_%1").arg(i));
        b->setGeometry(ConsoleLayout::StepButton[i]);
        setButtonColour(b, QColor(255, 255, 0));
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { stepButton(i); });
        m_stepButtons[static_cast<size_t>(i)] = b;
    }
}

void frmCtl::buildGroups(SpeechEngineFactory makeEngine, const PreviewServices &preview) {
    // Frame6: the scroll bars and the late-night box.
    m_frame6 = new QFrame(this);
    m_frame6->setObjectName(QStringLiteral("Frame6"));
    m_frame6->setGeometry(ConsoleLayout::Frame6);
    m_frame6->setFrameShape(QFrame::Box);
    paintBlack(m_frame6);
    m_lateNight = new QCheckBox(QStringLiteral("深夜料金"), m_frame6);
    m_lateNight->setObjectName(QStringLiteral("Check2"));
    m_lateNight->setGeometry(ConsoleLayout::LateNight);
    {
        // A button's surface is its Button role.
        QPalette pal = m_lateNight->palette();
        const QColor darkBlue(0, 0, 128);
        pal.setColor(QPalette::Button, darkBlue);
        pal.setColor(QPalette::Window, darkBlue);
        pal.setColor(QPalette::WindowText, QColor(255, 255, 192));
        pal.setColor(QPalette::ButtonText, QColor(255, 255, 192));
        // setColor() without a group sets the colour for all states, so the disabled colours must
        // come after the general ones or they would be overwritten.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 160));
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 160));
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        m_lateNight->setPalette(pal);
        m_lateNight->setAutoFillBackground(true);
    }
    m_lateNight->setFocusPolicy(Qt::NoFocus);

    m_settings = new QPushButton(QStringLiteral("設定..."), this);
    m_settings->setObjectName(QStringLiteral("Command4"));
    m_settings->setGeometry(ConsoleLayout::Settings);
    m_settings->setFocusPolicy(Qt::NoFocus);
    connect(m_settings, &QPushButton::clicked, this, [this] { openOptions(); });

    // The preview puts its scroll bars into m_frame6, so the frame must exist by now.
    m_preview = new ConsolePreview(this, m_frame6, preview);

    // The backlight group, OFF at start, and the tape group.
    m_backlight = new BacklightGroup(this);
    m_backlight->move(ConsoleLayout::BacklightPlace);
    m_tapeGroup =
        new TapeGroup(m_sound, m_options.PreBroadcastSound, std::move(makeEngine), {}, this);
    m_tapeGroup->move(ConsoleLayout::TapePlace);
    // A step asked for by the tape is passed on as the console's own signal, without going through
    // the step buttons or their enabled state.
    connect(&m_tapeGroup->tape(), &KTape::stepRequested, this, &frmCtl::stepRequested);
}

QRegion frmCtl::keyShape() {
    // The rectangle (2, 2)-(28, 25), right and bottom exclusive, with one
    // pixel cut from each corner by the 2 x 2 corner ellipses.
    QRegion shape(2, 2, 26, 23);
    shape -= QRegion(2, 2, 1, 1);
    shape -= QRegion(27, 2, 1, 1);
    shape -= QRegion(2, 24, 1, 1);
    shape -= QRegion(27, 24, 1, 1);
    return shape;
}

// Only the first call has an effect; later ones are ignored even with another window or model
// number. The window may be null, and then no caption is set.
void frmCtl::load(QWidget *panelWindow, const QString &modelNumber) {
    if (m_loaded)
        return;
    m_loaded = true;
    m_preview->setModelNumber(modelNumber);
    m_preview->setPanelWindow(panelWindow);
    if (panelWindow)
        panelWindow->setWindowTitle(QStringLiteral("ミルトア - 型番:") + modelNumber);
    for (int i = 0; i < KeyCount; ++i) {
        m_keyRegions[static_cast<size_t>(i)] = keyShape();
        // The mask limits both what is painted and where the mouse is taken, so a click on a cut
        // corner misses the key.
        m_keys[static_cast<size_t>(i)]->setMask(m_keyRegions[static_cast<size_t>(i)]);
    }
    m_tapeGroup->tape().InitSpeech();
}

void frmCtl::releaseSpeech() {
    m_tapeGroup->tape().ReleaseSpeech();
}

AnnouncementPort &frmCtl::announcements() {
    return m_tapeGroup->tape();
}

void frmCtl::closeEvent(QCloseEvent *event) {
    // Without a handler the close is refused, so start-up has to set one before the console can be
    // closed.
    if (m_onCloseRequest && m_onCloseRequest())
        event->accept();
    else
        event->ignore();
}

void frmCtl::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The restore is queued so that it runs after the current state change has been dealt with.
    // showNormal() brings another change event, but none of the three flags is set then, so it
    // does not repeat. With this as context, the call is dropped if the console is gone.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] {
            showNormal();
            raise();
            activateWindow();
        });
}

// Returning true stops the event before the watched control sees it, so console keys take
// precedence over a list's or button's own key handling. Anything else passes on unchanged.
bool frmCtl::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (consoleKey(key->key(), key->modifiers(), key->isAutoRepeat()))
            return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 2; ++i) {
            QFrame *frame = m_frames[static_cast<size_t>(i)];
            if (watched != frame)
                continue;
            // Only the frame's own surface, not a control inside it.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A double-click that a child ignores is passed up to the frame with its position
            // mapped, so the frame receiving it is not proof enough. childAt() is null only on
            // bare surface.
            if (!frame->childAt(mouse->position().toPoint())) {
                sendEntryFrameBehind(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Other indices are ignored and leave the frames as they are. With index 0, frame 1 - 0 = 1 comes
// forward and frontEntryFrame() returns 1, so exactly one frame is shown after each call.
void frmCtl::sendEntryFrameBehind(int index) {
    if (index < 0 || index > 1)
        return;
    m_hiddenEntryFrame = index;
    // The frame in front covers the other whole: the one behind is hidden as
    // well, so that nothing lays it out or paints it until it comes forward.
    QFrame *front = m_frames[static_cast<size_t>(1 - index)];
    QFrame *behind = m_frames[static_cast<size_t>(index)];
    behind->lower();
    front->raise();
    front->show();
    behind->hide();
}

void frmCtl::resetFrom(int frame) {
    QString routeText;
    QString sectionText;
    if (frame == 1) {
        routeText = m_keypad.route;
        sectionText = m_keypad.section;
    } else {
        // A list without a selection adds nothing.
        for (QListWidget *list : m_routeLists)
            if (QListWidgetItem *item = list->currentItem(); item && item->isSelected())
                routeText += item->text();
        for (QListWidget *list : m_sectionLists)
            if (QListWidgetItem *item = list->currentItem(); item && item->isSelected())
                sectionText += item->text();
    }
    emit resetRequested(routeText, sectionText);
}

void frmCtl::stepButton(int direction) {
    // The cast does not check its value, so callers must pass 0 or 1.
    emit stepRequested(static_cast<StepDirection>(direction));
}

void frmCtl::displayClearClicked() {
    emit displayClearToggled(m_displayClear->isChecked());
}

void frmCtl::openOptions() {
    emit optionsRequested();
}

bool frmCtl::lateNightFare() const {
    return m_lateNight->isChecked();
}

void frmCtl::enableStepping() {
    for (QPushButton *b : m_stepButtons)
        b->setEnabled(true);
    m_displayClear->setEnabled(true);
}

// Display clear is left out on purpose of this switch: only enableStepping() changes it here.
// Enabling also turns on the step buttons, whether or not enableStepping() has run.
void frmCtl::setRouteControlsEnabled(bool enabled) {
    for (QFrame *f : m_frames)
        f->setEnabled(enabled);
    for (QPushButton *b : m_stepButtons)
        b->setEnabled(enabled);
    m_frame6->setEnabled(enabled);
}

void frmCtl::setTapeEnabled(bool enabled) {
    // The tape keeps its buttons' own state.
    m_tapeGroup->tape().setGroupEnabled(enabled);
}

bool frmCtl::speechAvailable() const {
    return m_tapeGroup->tape().SpeechAvailable();
}

void frmCtl::report(const QString &text) {
    Prompts &prompts = givenOr(m_prompts, Prompts::standard());
    prompts.inform(this, applicationTitle(), text);
}
