#pragma once
// The route operation: reset, the fare display update DispData, stepping
// between stops and the display clear. It works on the loaded route and the
// options and reaches the board, the sounds and the console through ports.

#include "base/Clock.h"
#include "model/Options.h"
#include "route/RoutePorts.h"
#include "route/RouteState.h"
#include "route/StopNames.h"

#include <QDate>
#include <QString>

class RouteOperation {
public:
    static constexpr int LampTestMilliseconds = 3000;

    // The model it works on, then its ports: the board, the console's own
    // controls, the sound player, the announcement list each reset loads, the
    // lamp-test wait, the ticket preview each display update fills and the
    // clock (the system clock when null).
    RouteOperation(Options &options, FareTable &table, RouteState &route, BoardView &board,
                   ConsolePort &console, SoundPort &sound, AnnouncementPort &announcements,
                   LampTestWait &wait, TicketPort &ticket, const Clock *clock = nullptr);

    // The other languages' names of the stop the strip shows next, called
    // just before each stop name with an empty list when there are none.
    using OtherNames = std::function<void(const QList<StopName> &names)>;
    void setOtherNames(OtherNames otherNames) { m_otherNames = std::move(otherNames); }

    // The reset with the entered route and section texts. Errors are shown
    // to the user; a refused or failed load leaves the table, the board and
    // the controls as they were.
    void reset(const QString &routeText, const QString &sectionText);

    // Puts row nIndex (1..301) on the board. Runs to its end without letting
    // events run, so the newest update wins as a whole. Throws AppError for a
    // row outside the table.
    void DispData(int nIndex);

    // A step back or forward with its sound; never throws.
    void step(StepDirection direction);

    // The display clear set (true) or released (false); never throws.
    void setDisplayCleared(bool cleared);

    // The strip shows the current stop again with the options in force.
    void redrawStopName();

    // The ticket preview draws the current stop's ticket again with the
    // options in force; nothing before the first reset.
    void redrawTicket();

    const QString &heldTicketDate() const { return m_heldTicketDate; }
    // The route's names in other languages, read at the reset.
    const StopNames &stopNames() const { return m_stopNames; }

private:
    void play(const QString &file, const QString &suffix, bool sync);
    void showTicket(int nIndex);
    void runReset(const QString &routeText, const QString &sectionText);
    void loadStopNames(const QString &folder);
    void announceOtherNames(int nIndex);

    Options &m_options;
    FareTable &m_table;
    RouteState &m_route;
    BoardView &m_board;
    ConsolePort &m_console;
    SoundPort &m_sound;
    AnnouncementPort &m_announcements;
    LampTestWait &m_wait;
    TicketPort &m_ticket;
    const Clock &m_clock;
    OtherNames m_otherNames;
    QString m_heldTicketDate;
    StopNames m_stopNames;
};
