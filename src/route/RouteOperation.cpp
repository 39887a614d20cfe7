/*
 * Takes a route from the entered texts to the board, the ticket preview and the sounds. A reset
 * loads the data, runs the lamp test and shows the row of the entered section; stepping moves
 * CurrentRow, and releasing the display clear reuses it, both ending in the same DispData.
 * RouteRules decides the cells, sounds and step targets, and the code here carries them out
 * through the ports. The loaded route lives in the FareTable and RouteState passed in, which
 * DataIo fills, so a load has to come before any display.
 */
#include "route/RouteOperation.h"

#include "base/AppError.h"
#include "base/GivenOr.h"
#include "base/Paths.h"
#include "preview/mdlSeiriken.h"
#include "route/DataIo.h"
#include "route/RouteRules.h"

// Options, model and ports are kept as references: they must outlive this object, and changed
// options take effect at the next call that reads them.
RouteOperation::RouteOperation(Options &options, FareTable &table, RouteState &route,
                               BoardView &board, ConsolePort &console, SoundPort &sound,
                               AnnouncementPort &announcements, LampTestWait &wait,
                               TicketPort &ticket, const Clock *clock)
    : m_options(options), m_table(table), m_route(route), m_board(board), m_console(console),
      m_sound(sound), m_announcements(announcements), m_wait(wait), m_ticket(ticket),
      m_clock(givenOr(clock, systemClock())) {}

void RouteOperation::play(const QString &file, const QString &suffix, bool sync) {
    m_sound.PlaySoundFile(file, suffix, sync, 0);
}

// Whatever runReset throws ends here as a message, so the steps after the throwing one are skipped
// and the caller sees no exception.
void RouteOperation::reset(const QString &routeText, const QString &sectionText) {
    try {
        runReset(routeText, sectionText);
    } catch (...) {
        const AppError e = AppError::current();
        m_console.report(RouteRules::resetErrorMessage(e.number(), e.description()));
    }
}

void RouteOperation::runReset(const QString &routeText, const QString &sectionText) {
    // The folders as they stand now; DataIo adds the separator they lack.
    const QString fareFolder = m_options.FareDataFolder;
    const QString broadcastFolder = m_options.BroadcastDataFolder;

    // Started without waiting and before the load, so it is heard even when the route is then
    // refused.
    play(m_options.RouteSetSound, QStringLiteral("S1"), false);

    // Route number and section are stored before the load and keep the new entry even when the
    // load is refused or fails.
    m_route.RouteNumber = routeText;
    m_route.Section = RouteRules::sectionFromText(sectionText);
    const QString routeFile = Paths::routeFileStem(m_route.RouteNumber);

    m_announcements.LoadAnnouncementList(broadcastFolder, routeFile);

    // Two ways to fail: a refusal comes back as a result and is reported below, while a file error
    // is thrown and reported by reset.
    const DataIo::LoadResult result = DataIo::LoadFareData(
        DataIo::FareDataPath(fareFolder, m_route.RouteNumber), m_route.Section, m_table, m_route);
    if (result != DataIo::LoadResult::Accepted) {
        m_console.report(result == DataIo::LoadResult::RefusedNoRows
                             ? DataIo::noRowsMessage()
                             : DataIo::sectionTooLargeMessage());
        return;
    }

    loadStopNames(fareFolder);

    BoardView &board = m_board;
    // The stops' names get ready while the lamp test waits.
    QStringList names;
    for (int k = 1; k <= m_route.RowCount; ++k)
        names.append(m_table.row(k).StopName);
    board.prepareChimei(names);
    // The strip's mode is saved because the notice is shown under mode 0; it is put back right
    // after.
    const qint16 tsugiwa = board.tsugiwaMode();
    board.setTsugiwaMode(0);
    board.setChimei(QStringLiteral("系統選別中"));
    board.setTsugiwaMode(tsugiwa);

    for (int k = 1; k <= RouteRules::CellCount; ++k)
        board.resetCell(k, true);
    m_wait.wait(LampTestMilliseconds);
    // DispData writes fares only from cell Section on. With section 3, cells 1 and 2 would stay
    // fully lit from the lamp test if they were not set to 0 here.
    for (int k = 1; k <= RouteRules::CellCount; ++k)
        board.setCellValue(k, QVariant::fromValue<qint16>(0));

    m_console.enableStepping();

    // Fixed once per reset and before DispData, whose ticket uses it; a day change during the
    // route does not alter it.
    m_heldTicketDate = RouteRules::heldTicketDate(m_options.TicketDate, m_options.TicketFixedDate,
                                                  m_clock.today());
    board.setTsugiwaMode(tsugiwa);
    DispData(m_route.CurrentRow);
}

void RouteOperation::DispData(int nIndex) {
    const FareRow &row = m_table.row(nIndex); // error 9 outside 1..301
    const bool lateNight = m_console.lateNightFare();
    BoardView &board = m_board;

    const QList<RouteRules::CellWrite> writes =
        RouteRules::displayWrites(row, nIndex, m_route, m_options.InfoDigits, lateNight);
    // The order matters: a later write to the same cell replaces an earlier one, which is how the
    // information digits cover fares.
    for (const RouteRules::CellWrite &w : writes)
        board.setCellValue(w.cell, w.value);

    showTicket(nIndex);

    announceOtherNames(nIndex);
    board.setFirstStop(nIndex == 1);
    // setChimei runs under mode 0 for row 1 and under the option's mode for other rows. Either way
    // the strip ends in the option's mode.
    if (nIndex == 1) {
        board.setTsugiwaMode(0);
        board.setChimei(row.StopName);
        board.setTsugiwaMode(m_options.TsugiwaMode);
    } else {
        board.setTsugiwaMode(m_options.TsugiwaMode);
        board.setChimei(row.StopName);
    }
}

// The date is the one held since the reset, but the time is read from the clock at each call, so a
// redraw can show a later time.
void RouteOperation::showTicket(int nIndex) {
    const FareRow &row = m_table.row(nIndex);
    m_ticket.showTicket(mdlSeiriken::fields(row.StopName, row.TicketNumber, nIndex,
                                            m_route.RouteNumber, m_options, m_heldTicketDate,
                                            m_clock.now()));
}

void RouteOperation::redrawTicket() {
    const int row = m_route.CurrentRow;
    // Row numbers outside the table would make row() throw, and nothing here catches it. A refused
    // empty file, which sets RowCount to 0, also stops the redraw.
    if (m_route.RowCount > 0 && row >= 1 && row <= FareTable::Capacity)
        showTicket(row);
}

void RouteOperation::step(StepDirection direction) {
    try {
        const std::optional<qint16> target = RouteRules::stepTarget(direction, m_route);
        if (!target)
            return;
        // Moved first, because both the step sound and the display belong to the row stepped to.
        m_route.CurrentRow = *target;
        const std::optional<QString> sound =
            RouteRules::stepSoundFile(m_options.StepSound, m_table.row(m_route.CurrentRow));
        if (sound)
            play(*sound, QStringLiteral("S2"), m_options.StepSound.Sync);
        DispData(m_route.CurrentRow);
    } catch (const std::exception &) {
        // Stepping has no report of its own; the program goes on.
    }
}

void RouteOperation::setDisplayCleared(bool cleared) {
    try {
        BoardView &board = m_board;
        if (cleared) {
            board.setChimei(QString());
            for (int k = 1; k <= RouteRules::CellCount; ++k)
                board.resetCell(k, false);
            board.stopClock();
            m_console.setRouteControlsEnabled(false);
            m_console.setTapeEnabled(false);
        } else {
            m_console.setRouteControlsEnabled(true);
            board.resumeClock();
            m_console.setTapeEnabled(m_console.speechAvailable());
            // Last on purpose: without a valid current row this throws, and by then the controls
            // and the clock are already back.
            DispData(m_route.CurrentRow);
        }
    } catch (const std::exception &) {
        // No report: the display stays as far as it got.
    }
}

void RouteOperation::redrawStopName() {
    BoardView &board = m_board;
    // Blanked first; when the current row lies outside the table, the strip stays empty.
    board.setChimei(QString());
    const int row = m_route.CurrentRow;
    if (row >= 1 && row <= FareTable::Capacity) {
        announceOtherNames(row);
        board.setChimei(m_table.row(row).StopName);
    }
}

void RouteOperation::loadStopNames(const QString &folder) {
    // Other languages are an addition: a damaged file is reported and the
    // route runs in Japanese only.
    m_stopNames.clear();
    try {
        // The leading :: selects the free function; without it the name would mean this member.
        // The old names are already cleared, so a failed read cannot leave another route's names
        // behind.
        m_stopNames = ::loadStopNames(stopNamesPath(folder, m_route.RouteNumber));
    } catch (...) {
        const AppError e = AppError::current();
        m_console.report(RouteRules::resetErrorMessage(e.number(), e.description()));
    }
}

// The receiver is optional, and calling an empty std::function would throw.
void RouteOperation::announceOtherNames(int nIndex) {
    if (m_otherNames)
        m_otherNames(m_stopNames.row(nIndex));
}
