#pragma once
// The rules of route entry, the fare display update and stepping, as plain
// functions: what the keypad does with a key, how the entered section reads,
// which values an update writes into which cell, which sound a step plays and
// where a step goes.

#include "base/Board.h"
#include "model/Options.h"
#include "route/RouteState.h"
#include "sound/SoundPort.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace RouteRules {

constexpr int CellCount = Board::FareCells;
constexpr int MaxRouteDigits = 5;
constexpr int MaxSectionDigits = 3;
constexpr qint16 MaxSection = 300;

// Keys of the keypad: 0..9 the digits, then the two display keys.
constexpr int KeyRoute = 10;   // 「系統」
constexpr int KeySection = 11; // 「区間」

enum class KeypadTarget { Route, Section };

// The keypad's two displays and which of them the digit keys fill. It
// starts on the section, so digits typed before 「系統」 go there.
struct KeypadEntry {
    QString route;
    QString section;
    KeypadTarget target = KeypadTarget::Section;

    // Applies key 0..11. A digit beyond the display's limit is ignored; the
    // two display keys switch the target and start that display afresh.
    void press(int key);
};

// The starting section from its text: empty reads as 0, 0 becomes 1 and
// anything above 300 becomes 300.
qint16 sectionFromText(const QString &text);

// One write of a display update: a fare cell (1..12) and its new value, a
// number or, for the route number, a text.
struct CellWrite {
    int cell = 0;
    QVariant value;
    friend bool operator==(const CellWrite &, const CellWrite &) = default;
};

// What a display update of row nIndex writes, in order: the fares from
// Section to 12 (doubled late at night, -1 unchanged, the doubling done in
// wider arithmetic so a fare above 16383 shows its doubled value), then the
// information numbers in their fixed order, each overwriting its cell. A
// cell or column index outside the table writes nothing.
QList<CellWrite> displayWrites(const FareRow &row, int nIndex, const RouteState &route,
                               const InfoDigitsOptions &info, bool lateNight);

// The value each cell ends with after the writes; cells not written are
// absent (an invalid QVariant).
std::array<QVariant, CellCount + 1> finalCells(const QList<CellWrite> &writes);

// Where a step goes. No value when the step does nothing
// (back on row 1, forward on the last row or on row 301).
std::optional<qint16> stepTarget(StepDirection direction, const RouteState &route);

// The step sound for arriving on a row; no value when there is none (a
// ByColumn value outside 1..3, or no column chosen).
std::optional<QString> stepSoundFile(const StepSoundOptions &options, const FareRow &row);

// The date text a reset holds for the tickets: the fixed date when chosen,
// otherwise today's date as mm-dd-yyyy.
QString heldTicketDate(TicketDateMode mode, const QString &fixedDate, const QDate &today);

// The message of a reset that failed with an error.
QString resetErrorMessage(int number, const QString &description);
QString missingRouteMessage();

} // namespace RouteRules
