#pragma once
// A console with its route operation and scripted services: a board that
// records what it is told, a sound device that records what it plays (with
// the fares on the board at that moment), a lamp-test wait that only counts,
// message boxes that record their texts, a speech engine that only listens
// (or none), and fare files in a scratch folder. The console is wired as the
// program wires it.

#include "app/ConsoleWiring.h"
#include "app/Simulator.h"
#include "base/Clock.h"
#include "console/frmCtl.h"
#include "model/Options.h"
#include "reslib/Prompts.h"
#include "route/DataIo.h"
#include "route/RouteOperation.h"
#include "sound/SpeechEngine.h"

#include <QDialog>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

struct RecordingBoard : BoardView {
    std::array<QVariant, 13> cells;
    std::array<int, 13> lamp{}; // 1 lit, -1 unlit, 0 showing a value
    qint16 mode = 0;
    QString chimei;
    bool clockRunning = true;
    QStringList log;

    void setCellValue(int cell, const QVariant &value) override {
        cells.at(static_cast<size_t>(cell)) = value;
        lamp.at(static_cast<size_t>(cell)) = 0;
        log << QStringLiteral("value %1 %2").arg(cell).arg(value.toString());
    }
    void resetCell(int cell, bool lit) override {
        lamp.at(static_cast<size_t>(cell)) = lit ? 1 : -1;
        log << QStringLiteral("%1 %2")
                   .arg(lit ? QStringLiteral("lit") : QStringLiteral("unlit"))
                   .arg(cell);
    }
    qint16 tsugiwaMode() const override { return mode; }
    void setTsugiwaMode(qint16 m) override {
        mode = m;
        log << QStringLiteral("tsugiwa %1").arg(m);
    }
    void setChimei(const QString &text) override {
        chimei = text;
        log << QStringLiteral("chimei %1 /%2").arg(text).arg(mode);
    }
    void stopClock() override {
        clockRunning = false;
        log << QStringLiteral("clock stop");
    }
    void resumeClock() override {
        clockRunning = true;
        log << QStringLiteral("clock resume");
    }
    int cell(int k) const { return cells.at(static_cast<size_t>(k)).toInt(); }
};

struct RecordingSound : SoundPort {
    struct Play {
        QString file, suffix;
        bool sync;
        int delay;
        int cell1AtPlay;
    };
    QList<Play> plays;
    const RecordingBoard *board = nullptr;
    void PlaySoundFile(const QString &file, const QString &suffix, bool sync, int delay) override {
        plays.append({file, suffix, sync, delay, board ? board->cell(1) : 0});
    }
};

struct RecordingAnnouncements : AnnouncementPort {
    QStringList loads;
    void LoadAnnouncementList(const QString &folder, const QString &route) override {
        loads << folder + QLatin1Char('|') + route;
    }
};

struct CountingWait : LampTestWait {
    QList<int> waits;
    std::function<void()> during;
    void wait(int ms) override {
        waits << ms;
        if (during)
            during();
    }
};

struct RecordingTicket : TicketPort {
    QList<TicketFields> tickets;
    void showTicket(const TicketFields &fields) override { tickets << fields; }
};

// Speaks nothing aloud; records what it was told to say.
class ListeningEngine : public SpeechEngine {
public:
    explicit ListeningEngine(QStringList *log) : m_log(log) {}
    bool speak(const QString &text) override {
        *m_log << text;
        return true;
    }
    // An English sentence after the Japanese is written down beside it.
    bool speakWithEnglish(const QString &text, const QString &english) override {
        *m_log << text + QStringLiteral(" | ") + english;
        return true;
    }
    void stop() override {}
    qint32 status() const override { return kIdle; }
    QStringList voices() const override { return {QStringLiteral("ja")}; }
    VoiceSettings settings() const override { return {}; }
    void setSettings(const VoiceSettings &) override {}

private:
    QStringList *m_log;
};

struct RecordingPrompts : Prompts {
    QStringList titles, texts;
    void inform(QWidget *, const QString &title, const QString &text, Icon) override {
        titles << title;
        texts << text;
    }
    bool askYesNo(QWidget *, const QString &, const QString &) override { return false; }
};

// The services of a whole program whose sound, announcement loads, lamp-test
// wait and message boxes are recorded, on a stepped clock and a 1280 x 800
// screen. Suites add their own services to what services() returns.
struct RecordedServices {
    RecordingSound sound;
    RecordingAnnouncements announcements;
    CountingWait wait;
    RecordingPrompts prompts;
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};

    SimulatorServices services(const QString &modelNumber) {
        SimulatorServices s;
        s.prompts = &prompts;
        s.modelNumber = modelNumber;
        s.screenRect = [] { return QRect(0, 0, 1280, 800); };
        s.endProgram = [] {};
        s.clock = &clock;
        s.sound = &sound;
        s.announcements = &announcements;
        s.lampTestWait = &wait;
        return s;
    }
};

struct RouteFixture {
    QTemporaryDir dir;
    Options options;
    FareTable table;
    RouteState route;
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    RecordingBoard board;
    RecordingSound sound;
    RecordingAnnouncements announcements;
    CountingWait wait;
    RecordingTicket ticket;
    RecordingPrompts prompts;
    QWidget panel;
    QDialog dialog;
    QStringList spoken;
    std::unique_ptr<frmCtl> console;
    std::unique_ptr<RouteOperation> op;

    // `speech`: whether the tape gets a speech engine at the console's load.
    explicit RouteFixture(bool speech = false) {
        options = Options::defaults(QDate(2026, 12, 20));
        options.FareDataFolder = dir.path();
        options.BroadcastDataFolder = QStringLiteral("ann");
        options.RouteSetSound = QStringLiteral("set.wav");
        options.ResetSound = QStringLiteral("key.wav");
        options.TsugiwaMode = 0;
        sound.board = &board;
        SpeechEngineFactory engine;
        if (speech)
            engine = [this] { return std::make_unique<ListeningEngine>(&spoken); };
        console = std::make_unique<frmCtl>(sound, options, engine, PreviewServices{}, &prompts);
        console->load(&panel, QStringLiteral("X"));
        op = std::make_unique<RouteOperation>(options, table, route, board, *console, sound,
                                              announcements, wait, ticket, &clock);
        connectConsole(*console, *op, panel, dialog);
    }

    // A route file of `count` rows: row r has the name "停留所r", ticket r,
    // fare k = r * 100 + k, unless `fill` changes a row.
    void writeRoute(const QString &stem, int count,
                    const std::function<void(int, FareRow &)> &fill = {}) {
        QList<FareRow> rows;
        for (int r = 1; r <= count; ++r) {
            FareRow row;
            row.StopName = QStringLiteral("停留所%1").arg(r);
            row.TicketNumber = static_cast<qint16>(r);
            for (int k = 1; k <= FareRow::FareCount; ++k)
                row.Fares[static_cast<size_t>(k - 1)] = static_cast<qint16>(r * 100 + k);
            if (fill)
                fill(r, row);
            rows << row;
        }
        QFile f(dir.filePath(stem + QStringLiteral(".hy3")));
        f.open(QIODevice::WriteOnly);
        f.write(DataIo::encodeFareFile(rows));
    }
};
