#pragma once
// What the route operation needs from the rest of the program: the board
// (fare cells, stop-name strip, clock), the sound player, the announcement
// list, the lamp-test wait, the ticket preview and the console's own controls. The windows
// implement them; tests script them.

#include "preview/TicketFields.h"
#include "sound/SoundPort.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class BoardView {
public:
    virtual ~BoardView() = default;
    // Value of fare cell Degit(cell), cell 1..12: a number or a text.
    virtual void setCellValue(int cell, const QVariant &value) = 0;
    // ResetDegit of fare cell Degit(cell): every segment lit, or all unlit.
    virtual void resetCell(int cell, bool lit) = 0;
    // The stop-name strip.
    virtual qint16 tsugiwaMode() const = 0;
    virtual void setTsugiwaMode(qint16 mode) = 0;
    virtual void setChimei(const QString &text) = 0;
    // Whether the stop name about to be shown is the route's first stop's,
    // which goes without the prefix.
    virtual void setFirstStop(bool first) { Q_UNUSED(first) }
    // Names the strip will show soon (a route's stops), to be made ready
    // while the program is idle; showing them needs no such call.
    virtual void prepareChimei(const QStringList &names) { Q_UNUSED(names) }
    // The clock: timer off and both clock cells empty / timer on again when
    // the clock is shown.
    virtual void stopClock() = 0;
    virtual void resumeClock() = 0;
};

class LampTestWait {
public:
    virtual ~LampTestWait() = default;
    // Lets the board paint, then waits the given time serving no user input.
    virtual void wait(int milliseconds) = 0;
};

class TicketPort {
public:
    virtual ~TicketPort() = default;
    // The ticket of the stop each display update shows: every field but the
    // company (-1), which the console's list chooses.
    virtual void showTicket(const TicketFields &fields) = 0;
};

class ConsolePort {
public:
    virtual ~ConsolePort() = default;
    // Check2 「深夜料金」.
    virtual bool lateNightFare() const = 0;
    // Command2(0), Command2(1) and Check1 become usable (a reset's step 13).
    virtual void enableStepping() = 0;
    // Both entry frames, both step buttons and Frame6.
    virtual void setRouteControlsEnabled(bool enabled) = 0;
    // The tape group grpK_Tape.
    virtual void setTapeEnabled(bool enabled) = 0;
    virtual bool speechAvailable() const = 0;
    // A modal message box with the application's title and one OK button.
    virtual void report(const QString &text) = 0;
};
