#pragma once
// Everything the settings file keeps, field by field in the file's order.
// Plain values only: the windows copy their state in and out of these
// records (GetOptionInfo / SetOptionInfo and their twins), the codec turns
// them into bytes.

#include "base/Board.h"
#include "base/Colour.h"
#include "display/PanelWindowPosition.h"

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

// The options dialog's share: the data folders, the panel and ticket
// numbers, digit colours and information numbers, the stop-name strip, the
// sounds and the numbered-ticket preview.
struct OptionRecord {
    // Data folders
    QString FareDataFolder;
    QString BroadcastDataFolder;

    // Panel and ticket numbers
    qint16 AutoTicketNumbers = 0;
    std::array<Colour, 3> TicketNumberColors{}; // OFF, ON1, ON2
    qint16 TicketNumberStyle = 0;
    qint16 TicketNumberZeroPad = 0;
    RadioPair PanelAssign;                 // Option3(0) automatic, Option3(1) individual
    std::array<RadioPair, 3> PanelSources; // per state: built-in, user
    std::array<QString, 3> PanelImagePaths;

    // Digit colours and information numbers
    Colour DigitBackColor = 0;
    Colour DigitUnlitColor = 0;
    Colour DigitLitColor = 0;
    qint16 StopOrderShown = 0;
    qint16 StopOrderCellIndex = 0;
    qint16 StopOrderFromZero = 0;
    qint16 TicketNumberShown = 0;
    qint16 TicketNumberCellIndex = 0;
    qint16 RouteNumberShown = 0;
    qint16 RouteNumberCellIndex = 0;
    qint16 DataValueShown = 0;
    qint16 DataValueColumnIndex = 0;
    qint16 DataValueCellIndex = 0;

    // Stop-name strip
    Colour StopNameBackColor = 0;
    Colour StopNameForeColor = 0;
    qint16 StopNameFontMode = 0;
    qint16 StopNameBold = 0;
    qint16 TsugiwaMode = 0;
    Colour TsugiwaColor = 0;
    qint16 TsugiwaFontMode = 0;
    qint16 TsugiwaBold = 0;

    // Sounds
    QString RouteSetSound;
    QString ResetSound;
    RadioPair StepRule; // Option2(0) always, Option2(1) by column
    RadioPair StepSync; // Option6(0) synchronous, Option6(1) asynchronous
    QString StepAlwaysFile;
    qint16 StepColumnIndex = 0;
    std::array<QString, 3> StepValueFiles;
    RadioPair PreBroadcastRule; // Option2(2) always, Option2(3) by flag
    RadioPair PreBroadcastSync; // Option7(0) synchronous, Option7(1) asynchronous
    QString PreBroadcastAlwaysFile;
    std::array<QString, 3> PreBroadcastFlagFiles;

    // Numbered-ticket preview
    qint16 UseTicketPreview = 0;
    QString TicketPluginPath;
    std::array<RadioState, 3> TicketDate{}; // print date, route-set date, fixed date
    QString TicketFixedDate;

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
