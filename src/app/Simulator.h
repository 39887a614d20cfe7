#pragma once
// The program as a whole: the three windows, the options, the loaded route,
// and the start-up and shutdown sequences.

#include "model/Options.h"
#include "preview/TicketPluginHost.h"
#include "route/RouteState.h"
#include "sound/mdlK_Tape.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BacklightGroup;
class BoardLanguages;
struct PreviewServices;
class Form1;
class frmCtl;
class frmOption;
class PluginPage;
class Pickers;
class Prompts;
class DigitDialogService;
class InfoDialogService;
class BoardView;
class ConsoleTicket;
class RouteOperation;
class SoundPort;
class AnnouncementPort;
class LampTestWait;
class SpeechEngine;
class TapeGroup;
class mdlIniIoEx;
class Clock;
class MciDevice;
class SndApi;
class SoundLoader;

struct SimulatorServices {
    Prompts *prompts = nullptr;                // message boxes (the real ones when null)
    DigitDialogService *digitDialog = nullptr; // the cells' dialog (the real one when null)
    Pickers *pickers = nullptr; // folder, file and colour pickers (the real ones when null)
    // The version box and the fixed date's calendar (the real ones when null).
    InfoDialogService *infoDialogs = nullptr;
    QString modelNumber;                   // the executable's base name
    QString programFolder;                 // where the settings file lives
    QString settingsFallbackFolder;        // where it lives when that folder is read-only
    std::function<QRect()> screenRect;     // the screen's rectangle
    std::function<QList<QRect>()> screens; // every screen (the one above when empty)
    std::function<void()> endProgram;      // ends the program at once
    const Clock *clock = nullptr;          // the system clock when null
    // Where the sound player's commands go; the program's own sound system
    // when null.
    MciDevice *mci = nullptr;
    // Services of the route operation and the tape; the real ones when null
    // (the sound player, the tape's list loader, a local loop without user
    // input).
    SoundPort *sound = nullptr;
    AnnouncementPort *announcements = nullptr;
    LampTestWait *lampTestWait = nullptr;
    // The speech engine of the tape; the built-in Japanese voice when empty.
    std::function<std::unique_ptr<SpeechEngine>()> speechEngine;
};

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(SimulatorServices services, QObject *parent = nullptr);
    ~Simulator() override;

    // The load of the board window: builds and places everything.
    void start();

    // The close request of the console: asks, tidies up and ends the program.
    // Returns false when the user answered No.
    bool shutdown();

    Form1 *panel() const { return m_panel.get(); }
    frmCtl *console() const { return m_console.get(); }
    frmOption *optionsDialog() const { return m_optionsDialog.get(); }
    // Page 5 of the options dialog with SetPlgin (the settings load runs it).
    PluginPage *pluginPage() const;
    BacklightGroup *backlight() const { return m_backlight; }
    Options &options() { return m_options; }
    FareTable &fareTable() { return m_table; }
    RouteState &route() { return m_route; }
    bool ended() const { return m_ended; }
    RouteOperation *routeOperation() const { return m_routeOp.get(); }
    TapeGroup *tapeGroup() const;

    static QString exitQuestion() { return QStringLiteral("ミルトアを終了しますか？"); }
    static QString exitTitle() { return QStringLiteral("ミルトアの終了確認"); }

private:
    // The console's outer bottom right on the screen's; the outer size is
    // known only once a window manager has framed the window.
    void placeConsole();
    // Runs `then` once both windows have shown their first pixels.
    void whenBothPainted(std::function<void()> then);
    // What start-up leaves for after the first paint: the strip's first
    // glyphs and the sound system.
    void prepareAfterFirstPaint();
    QRect screenRect() const;
    void InitPanelDefaults();
    void LoadSettings();
    void connectRoute();
    // The console's preview area: page 5 of the options fills it, and its
    // strip settings go to the board.
    void connectPreview();
    SoundPort &sound() const;
    SpeechEngineFactory speechEngineFactory();
    PreviewServices previewServices();
    Prompts &prompts() const;

    SimulatorServices m_services;
    TicketPluginHost m_plugins; // the ticket plug-in, shared by the console and the options page
    Options m_options;
    FareTable m_table;
    RouteState m_route;
    // The sound side outlives the windows and the tape that use it.
    std::unique_ptr<SoundLoader> m_soundSystem; // when no device is given
    std::unique_ptr<SndApi> m_sndApi;
    std::unique_ptr<Form1> m_panel;
    std::unique_ptr<frmOption> m_optionsDialog;
    std::unique_ptr<frmCtl> m_console;
    std::unique_ptr<BoardView> m_board;
    std::unique_ptr<BoardLanguages> m_languages; // the strip in other languages
    std::unique_ptr<LampTestWait> m_wait;
    std::unique_ptr<ConsoleTicket> m_ticket;
    std::unique_ptr<RouteOperation> m_routeOp;
    std::unique_ptr<mdlIniIoEx> m_settings;
    // The console's place as the settings file restored it, if it did.
    std::optional<QPoint> m_restoredConsolePlace;
    bool m_ended = false;
    int m_placementChecks = 0;
    BacklightGroup *m_backlight = nullptr; // a child of the console
};

// The services of a real run: message boxes, the primary screen, the
// program's own name and folder, and QCoreApplication::exit.
SimulatorServices realServices();
