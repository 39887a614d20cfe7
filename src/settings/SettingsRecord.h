#pragma once
// Everything the settings file keeps, field by field in the file's order.
// Plain values only: the windows copy their state in and out of these
// records (GetOptionInfo / SetOptionInfo and their twins), the codec turns
// them into bytes.

#include "base/Board.h"
#include "base/Colour.h"
#include "display/PanelWindowPosition.h"
#include "model/Options.h"

#include <QString>
#include <array>

// A radio button as the file keeps it: -1 when selected, 0 when not. Every
// button of a group has its own field, so a damaged file may select two.
using RadioState = qint16;
constexpr RadioState RadioOn = -1;
constexpr RadioState RadioOff = 0;

// The two buttons of a two-way choice, in the file's order.
struct RadioPair {
    RadioState first = RadioOff;
    RadioState second = RadioOff;
    bool operator==(const RadioPair &) const = default;
};

// The options dialog's share. `values` holds every field that is not a radio
// button as the file stores it, not yet checked against its control; which
// fields those are, and their order in the file, is the list of
// settings/OptionFields.h. The choices of `values` (PanelAssign, the Sync and
// Rule of the sounds, TicketDate) are not used here: every radio button is
// stored on its own below.
struct OptionRecord {
    Options values = Options();

    RadioPair PanelAssign;                  // Option3(0) automatic, Option3(1) individual
    std::array<RadioPair, 3> PanelSources;  // per state: built-in, user
    RadioPair StepRule;                     // Option2(0) always, Option2(1) by column
    RadioPair StepSync;                     // Option6(0) synchronous, Option6(1) asynchronous
    RadioPair PreBroadcastRule;             // Option2(2) always, Option2(3) by flag
    RadioPair PreBroadcastSync;             // Option7(0) synchronous, Option7(1) asynchronous
    std::array<RadioState, 3> TicketDate{}; // print date, route-set date, fixed date

    bool operator==(const OptionRecord &) const = default;
};

// The console's share.
struct ControlPanelState {
    qint16 HiddenEntryFrame = 0; // the entry frame last sent behind: 0 lists, 1 keypad
    qint32 ScrollSpeed = 1;      // HScroll1(0), 1 to 2000
    qint32 ScrollInterval = 0;   // HScroll1(1), 0 to 3000
    qint16 LateNightFare = 0;    // Check2
    qint16 PreviewOpen = 0;      // Check4
    qint32 Left = 0;             // the window's place, 1/1440 inch
    qint32 Top = 0;
    bool operator==(const ControlPanelState &) const = default;
};

// One fare cell's digit settings.
struct DigitCellSetting {
    qint16 Shift = 0;
    qint16 ZeroMode = 0;
    qint16 FillZero = 0;
    bool operator==(const DigitCellSetting &) const = default;
};

// The whole file.
struct SettingsFile {
    static constexpr int CellCount = Board::FareCells;

    OptionRecord options;
    std::array<Colour, 17> customColours{};
    ControlPanelState controlPanel;
    PanelWindowPosition panelWindow;
    // Read and not used: the file always holds twelve cells.
    qint16 cellCount = CellCount;
    std::array<DigitCellSetting, CellCount> cells{};
};
