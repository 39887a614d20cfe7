#include "app/Simulator.h"

#include "base/Board.h"

#include "app/AppSetup.h"
#include "app/BoardLanguages.h"
#include "app/ConsoleWiring.h"
#include "base/Clock.h"
#include "base/GivenOr.h"
#include "base/ModelNumber.h"
#include "console/BacklightGroup.h"
#include "console/ConsolePreview.h"
#include "console/PreviewServices.h"
#include "console/TapeGroup.h"
#include "console/frmCtl.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "options/ApplyOptions.h"
#include "options/PluginPage.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/LampTestWaitLoop.h"
#include "panel/PanelBoard.h"
#include "persist/WindowInfo.h"
#include "persist/mdlIniIoEx.h"
#include "reslib/Prompts.h"
#include "route/RouteOperation.h"
#include "sound/SoundLoader.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlSndAPI.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

Simulator::Simulator(SimulatorServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)) {
    if (!m_services.clock)
        m_services.clock = &systemClock();
    if (!m_services.mci)
        m_soundSystem = std::make_unique<SoundLoader>();
    MciDevice &mci = m_services.mci ? *m_services.mci : *m_soundSystem;
    m_sndApi = std::make_unique<SndApi>(mci, m_services.modelNumber);
    m_options = Options::defaults(m_services.clock->today());
    m_panel = std::make_unique<Form1>(m_services.digitDialog);
    m_panel->setCloseRequestHandler([this] {
        // A close request that reaches the board asks the same question as
        // the console's close box.
        if (m_console)
            m_console->close();
    });
}

Simulator::~Simulator() = default;

PluginPage *Simulator::pluginPage() const {
    return m_optionsDialog ? m_optionsDialog->pluginPage() : nullptr;
}

Prompts &Simulator::prompts() const {
    return givenOr(m_services.prompts, Prompts::standard());
}

void Simulator::InitPanelDefaults() {
    // The first touches create the options dialog, hidden, and the console,
    // whose load runs at once.
    if (!m_optionsDialog)
        m_optionsDialog = std::make_unique<frmOption>(m_options, m_services.clock->today(),
                                                      m_services.pickers, previewServices());
    if (!m_console) {
        m_console = std::make_unique<frmCtl>(sound(), m_options, speechEngineFactory(),
                                             previewServices(), m_services.prompts);
        m_console->setCloseRequestHandler([this] { return shutdown(); });
        m_console->load(m_panel.get(), m_services.modelNumber);
        m_panel->setControlPanel(m_console.get());
        m_panel->setPrompts(&prompts());
        // The backlight group of the console, OFF at start.
        m_backlight = m_console->backlightGroup();
        m_backlight->bind(m_panel.get(), &m_options, &prompts());
        m_optionsDialog->bindBoard(m_panel.get(), m_backlight);
        connectRoute();
    }
    ApplyOptions::InitPanelDefaults(m_options, *m_panel, *m_backlight);
}

void Simulator::LoadSettings() {
    IniIoServices io;
    io.prompts = m_services.prompts;
    io.location = {m_services.programFolder, m_services.modelNumber,
                   m_services.settingsFallbackFolder};
    io.screens = m_services.screens;
    if (!io.screens)
        io.screens = [this] { return QList<QRect>{screenRect()}; };
    io.optionsApplied = [this] { m_optionsDialog->modelChanged(); };
    io.setPlugin = [this](const QString &path) { pluginPage()->SetPlgin(path); };
    io.setProp = [this] { m_optionsDialog->SetProp(); };
    io.saveOwnGroups = [this] { return !m_languages || m_languages->save(); };
    m_settings = std::make_unique<mdlIniIoEx>(*m_panel, *m_console, *m_backlight, m_options,
                                              m_optionsDialog->customColours(), std::move(io));
    const QPoint placed = m_console->pos();
    m_settings->LoadSettings();
    m_languages->load();
    if (m_console->pos() != placed)
        m_restoredConsolePlace = m_console->pos();
}

SoundPort &Simulator::sound() const {
    return givenOr(m_services.sound, *m_sndApi);
}

SpeechEngineFactory Simulator::speechEngineFactory() {
    if (m_services.speechEngine)
        return m_services.speechEngine;
    if (m_soundSystem)
        return [this] { return m_soundSystem->makeSpeechEngine(); };
    return {};
}

PreviewServices Simulator::previewServices() {
    return {m_services.infoDialogs, &m_plugins, &prompts(), m_services.pickers};
}

void Simulator::connectRoute() {
    // The route operation on the board's fare cells, strip and clock.
    std::array<K_Degit *, Board::FareCells> cells{};
    for (int k = 1; k <= Board::FareCells; ++k)
        cells[static_cast<size_t>(k - 1)] = m_panel->Degit(k);
    PanelBoard::Clock clock;
    clock.stop = [this] {
        m_panel->Timer1()->stop();
        for (int j = 0; j < 2; ++j)
            m_panel->TimeDegit(j)->setValue(QString());
    };
    clock.resume = [this] {
        if (!m_panel->TimeDegit(0)->isHidden())
            m_panel->Timer1()->start();
    };
    auto board = std::make_unique<PanelBoard>(cells, m_panel->ChimeiCtl(), clock);
    m_languages = std::make_unique<BoardLanguages>(
        m_panel->ChimeiCtl(), m_optionsDialog.get(), m_services.clock,
        SettingsStore::Location{m_services.programFolder, m_services.modelNumber,
                                m_services.settingsFallbackFolder});
    board->setNameShown([this](const QString &text) { m_languages->nameShown(text); });
    m_board = std::move(board);
    m_wait = std::make_unique<EventLoopWait>();

    // The console's tape loads each reset's announcement list; its preview
    // area shows the ticket of each display update.
    connectPreview();
    m_ticket = std::make_unique<ConsoleTicket>(*m_console->preview(), m_options);
    m_routeOp = std::make_unique<RouteOperation>(
        m_options, m_table, m_route, *m_board, *m_console, sound(),
        givenOr(m_services.announcements, m_console->announcements()),
        givenOr(m_services.lampTestWait, *m_wait), *m_ticket, m_services.clock);
    connectConsole(*m_console, *m_routeOp, *m_panel, *m_optionsDialog);
    m_routeOp->setOtherNames(
        [this](const QList<StopName> &names) { m_languages->otherNames(names); });
    // The English sentence after an announcement, for the row its step takes
    // the board to.
    m_console->tapeGroup()->tape().setEnglishFollowing([this](int rowStep) {
        if (!m_languages || !m_routeOp || !m_languages->settings().englishAnnouncement ||
            m_route.RowCount < 1)
            return QString();
        const int row = std::clamp(m_route.CurrentRow + rowStep, 1, int(m_route.RowCount));
        return englishAnnouncement(m_routeOp->stopNames(), row, m_route.RowCount);
    });
}

void Simulator::connectPreview() {
    ConsolePreview *preview = m_console->preview();
    pluginPage()->bindConsole(preview);
    preview->setStripSettings([this](qint16 speed, qint32 startWait) {
        m_panel->ChimeiCtl()->setSpeed(speed);
        m_panel->ChimeiCtl()->setScrollStartWait(startWait);
    });
}

void Simulator::start() {
    // No sound channel of an earlier run stays open; the fare cells start at 0.
    m_sndApi->CloseAllSounds();
    for (int k = 1; k <= Board::FareCells; ++k)
        m_panel->Degit(k)->setValue(qint16(0));
    InitPanelDefaults();

    m_console->show();
    m_console->raise();

    m_panel->move(screenRect().topLeft());
    placeConsole();
    // Under a window manager the frame arrives some time after show(), with
    // no event to tell: look for it for a few seconds and place the console
    // again once its outer size is known.
    auto *timer = new QTimer(this);
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        const bool framed = m_console->frameGeometry().size() != m_console->size();
        // A place restored from the settings is the frame's: set it again
        // now that the frame is known, the whole frame within reach.
        if (framed && m_restoredConsolePlace)
            WindowInfo::moveReachable(*m_console, *m_restoredConsolePlace,
                                      m_services.screens ? m_services.screens()
                                                         : QList<QRect>{screenRect()});
        else if (framed)
            placeConsole();
        if (framed || ++m_placementChecks >= 60)
            timer->deleteLater();
    });
    timer->start();

    m_panel->applyRegion();
    m_panel->update();
    LoadSettings();
    m_panel->show();
    // Building and showing the windows needs no font; their first paint does.
    settleExpectedFonts();
    whenBothPainted([this] { prepareAfterFirstPaint(); });
}

void Simulator::whenBothPainted(std::function<void()> then) {
    // Both windows paint as their first expose is handled; what is queued
    // after the second one runs once both show their pixels.
    class Watch : public QObject {
    public:
        Watch(QList<QWindow *> windows, std::function<void()> then, QObject *parent)
            : QObject(parent), m_waiting(std::move(windows)), m_then(std::move(then)) {
            for (QWindow *w : m_waiting)
                w->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *o, QEvent *e) override {
            auto *w = qobject_cast<QWindow *>(o);
            if (e->type() == QEvent::Expose && w && w->isExposed() && m_waiting.removeOne(w)) {
                w->removeEventFilter(this);
                if (m_waiting.isEmpty()) {
                    QTimer::singleShot(0, parent(), std::move(m_then));
                    deleteLater();
                }
            }
            return false;
        }

    private:
        QList<QWindow *> m_waiting;
        std::function<void()> m_then;
    };
    QList<QWindow *> windows;
    for (QWidget *w :
         {static_cast<QWidget *>(m_console.get()), static_cast<QWidget *>(m_panel.get())})
        if (w->windowHandle() && !w->windowHandle()->isExposed())
            windows << w->windowHandle();
    if (windows.isEmpty())
        QTimer::singleShot(0, this, std::move(then));
    else
        new Watch(windows, std::move(then), this);
}

void Simulator::prepareAfterFirstPaint() {
    // The strip's face and the name every reset shows first are made ready
    // while the program is idle, once the windows' first frames have had a
    // moment to reach the screen.
    QTimer::singleShot(
        50, this, [this] { m_panel->ChimeiCtl()->prepareNames({QStringLiteral("系統選別中")}); });
    if (!m_soundSystem)
        return;
    // The sound module, the device and the soundfont when a MIDI file is
    // configured, off the GUI thread: the first sound then costs what a
    // later one does.
    SoundWarmUp needs;
    const auto isMidi = [](const QString &file) {
        return file.right(3).toUpper().trimmed() == QLatin1String("MID");
    };
    const Options &o = m_options;
    QStringList files{o.RouteSetSound, o.ResetSound, o.StepSound.AlwaysFile,
                      o.PreBroadcastSound.AlwaysFile};
    for (const QString &f : o.StepSound.ValueFiles)
        files << f;
    for (const QString &f : o.PreBroadcastSound.FlagFiles)
        files << f;
    for (const QString &f : files)
        if (isMidi(f)) {
            needs.midi = true;
            needs.midiFiles << f;
        }
    // A moment later, so that the windows' first frames reach the screen
    // before the module's libraries are mapped.
    QTimer::singleShot(250, this, [this, needs] { m_soundSystem->warmUp(needs); });
}

QRect Simulator::screenRect() const {
    return m_services.screenRect ? m_services.screenRect() : QRect(0, 0, 1024, 768);
}

void Simulator::placeConsole() {
    const QRect screen = screenRect();
    const QSize outer = m_console->frameGeometry().size();
    m_console->move(screen.left() + screen.width() - outer.width(),
                    screen.top() + screen.height() - outer.height());
}

bool Simulator::shutdown() {
    if (m_ended)
        return true;
    if (!prompts().askYesNo(m_console.get(), exitTitle(), exitQuestion()))
        return false;
    m_panel->ChimeiCtl()->SetChimei(QString());
    if (m_languages)
        m_languages->nameShown(QString());
    m_panel->DeleteRgn();
    m_sndApi->CloseAllSounds();
    m_console->releaseSpeech();
    if (m_settings)
        m_settings->SaveSettings(); // the languages with it
    m_ended = true;
    m_panel->hide();
    m_optionsDialog->hide();
    if (m_services.endProgram)
        m_services.endProgram();
    return true;
}

SimulatorServices realServices() {
    SimulatorServices s;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    s.modelNumber = modelNumberOf(program.filePath());
    s.programFolder = program.absolutePath();
    s.screenRect = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    };
    s.settingsFallbackFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    s.screens = [] {
        QList<QRect> rects;
        for (const QScreen *screen : QGuiApplication::screens())
            rects << screen->geometry();
        return rects;
    };
    s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

TapeGroup *Simulator::tapeGroup() const {
    return m_console ? m_console->tapeGroup() : nullptr;
}
