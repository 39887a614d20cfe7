#pragma once
// The driver's console 「集中操作盤」: a fixed dialog-like window with a close
// box only and no task-bar entry. Closing it is the only way to end the
// program; the close request goes to the handler set by start-up.
//
// Its left part is the route entry (two frames lying on each other: digit
// lists and keypad), then the display clear and the two step buttons, the
// tape, the backlight and scroll groups and the settings button. What the
// route entry, the step buttons, the display clear and the settings button
// ask for leaves the console as signals; the composition root connects them
// to the route operation and the options dialog. The console drives its own
// tape group.

#include "console/ConsoleLayout.h"
#include "console/PreviewServices.h"
#include "route/RoutePorts.h"
#include "route/RouteRules.h"
#include "sound/mdlK_Tape.h"

#include <QRegion>
#include <QWidget>

#include <array>
#include <functional>

class BacklightGroup;
class QCheckBox;
class ConsolePreview;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class TapeGroup;
class Prompts;
struct Options;

class frmCtl : public QWidget, public ConsolePort {
    Q_OBJECT
public:
    static constexpr int ClientWidth = ConsoleLayout::ClientWidth;
    static constexpr int ClientHeight = ConsoleLayout::ClientHeight;
    static constexpr int KeyCount = 12;

    // `sound` plays the entry keys' sounds and the tape's sounds before a
    // row, with the sound files of `options`; `makeEngine` makes the tape's
    // speech engine at the load; `preview`: the services of the preview area;
    // `prompts`: the message boxes (the real ones when null).
    frmCtl(SoundPort &sound, const Options &options, SpeechEngineFactory makeEngine = {},
           const PreviewServices &preview = {}, Prompts *prompts = nullptr,
           QWidget *parent = nullptr);

    // The load of the console: runs once, the first time start-up touches it.
    // Sets the board's caption, shapes the twelve keypad keys and makes the
    // tape's speech engine.
    void load(QWidget *panelWindow, const QString &modelNumber);
    bool isLoaded() const { return m_loaded; }
    // The tape lets its speech engine go (the exit's tidy-up).
    void releaseSpeech();

    QPushButton *key(int index) const { return m_keys.at(static_cast<size_t>(index)); }
    const QRegion &keyRegion(int index) const {
        return m_keyRegions.at(static_cast<size_t>(index));
    }
    QFrame *entryFrame(int index) const { return m_frames.at(static_cast<size_t>(index)); }

    // The keypad's displays and target.
    const RouteRules::KeypadEntry &keypad() const { return m_keypad; }

    // The frame double-click: sends entry frame i behind the other one and
    // records it as HiddenEntryFrame (restored settings replay this).
    void sendEntryFrameBehind(int index);
    int hiddenEntryFrame() const { return m_hiddenEntryFrame; }
    // The entry frame in front, the one the user sees.
    int frontEntryFrame() const { return 1 - m_hiddenEntryFrame; }

    // The preview toggle, preview area, scroll bars, version box and copy menu.
    ConsolePreview *preview() const { return m_preview; }

    // The groups the console holds.
    BacklightGroup *backlightGroup() const { return m_backlight; }
    TapeGroup *tapeGroup() const { return m_tapeGroup; }
    // The tape, which loads each reset's announcement list.
    AnnouncementPort &announcements();

    // The handlers, as the controls run them.
    void keypadKey(int index);
    void resetFrom(int frame);
    void stepButton(int direction);
    void displayClearClicked();
    void openOptions();
    // A key of the computer's keyboard as the console's button it stands for
    // (see ConsoleKeys.h); true when the key is one of the console's.
    bool consoleKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);

    // ConsolePort
    bool lateNightFare() const override;
    void enableStepping() override;
    void setRouteControlsEnabled(bool enabled) override;
    void setTapeEnabled(bool enabled) override;
    bool speechAvailable() const override;
    void report(const QString &text) override;

signals:
    // Command1(0)/(1) 「リセット」 with the entered route and section texts.
    void resetRequested(const QString &routeText, const QString &sectionText);
    // Command2(0)/(1) 「データ戻し」/「データ送り」, and a tape row that steps the
    // display the same way.
    void stepRequested(StepDirection direction);
    // Check1 「表示消去」 set (true) or released (false).
    void displayClearToggled(bool cleared);
    // Command4 「設定...」.
    void optionsRequested();

public:
    // Returns true when the program is to end (the close is accepted).
    void setCloseRequestHandler(std::function<bool()> handler) {
        m_onCloseRequest = std::move(handler);
    }

    // The key outline: (2, 2) to (28, 25) with 2 x 2 corner ellipses.
    static QRegion keyShape();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The console is the only way to drive and to end the program: minimised
    // or maximised by a window manager, it comes straight back as it was.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListFrame(QFrame *frame);
    void buildKeypad(QFrame *frame);
    void buildStepping();
    void buildGroups(SpeechEngineFactory makeEngine, const PreviewServices &preview);
    void playEntrySound(bool routeSetSound);
    void showKeypad();
    void setKeyTooltips();

    bool m_loaded = false;
    std::array<QFrame *, 2> m_frames{};
    std::array<QPushButton *, KeyCount> m_keys{};
    std::array<QRegion, KeyCount> m_keyRegions;
    std::array<QListWidget *, 5> m_routeLists{};
    std::array<QListWidget *, 3> m_sectionLists{};
    std::array<QLabel *, 3> m_displays{};
    std::array<QPushButton *, 2> m_resetButtons{};
    std::array<QPushButton *, 2> m_stepButtons{};
    QPushButton *m_displayClear = nullptr;
    QFrame *m_frame6 = nullptr;
    QCheckBox *m_lateNight = nullptr;
    QPushButton *m_settings = nullptr;
    ConsolePreview *m_preview = nullptr;
    TapeGroup *m_tapeGroup = nullptr;
    BacklightGroup *m_backlight = nullptr;
    RouteRules::KeypadEntry m_keypad;
    int m_hiddenEntryFrame = 0;
    SoundPort &m_sound;
    const Options &m_options;
    Prompts *m_prompts;
    std::function<bool()> m_onCloseRequest;
};
