#pragma once
// Every user setting, with its kind and its default when no settings file
// exists. The options dialog edits one Options value; the rest of the program
// reads the field it needs at the moment it needs it.

#include "base/Colour.h"

#include <QDate>
#include <QString>
#include <array>

// A list index: a 16-bit signed index into a drop-down list, -1 = none selected.
using ListIndex = qint16;
// A check state: 0 unchecked, 1 checked.
using CheckState = qint16;

enum class PanelAssignMode : qint16 { Auto, Individual };
enum class PanelSource : qint16 { BuiltIn, User };
enum class StepSoundRule : qint16 { Always, ByColumn };
enum class PreBroadcastRule : qint16 { Always, ByFlag };
enum class TicketDateMode : qint16 { PrintDate, RouteSetDate, FixedDate };

// Backlight states index the three per-state fields.
enum BacklightState { BacklightOff = 0, BacklightOn1 = 1, BacklightOn2 = 2 };

struct InfoDigitCell {
    CheckState Shown = 0;
    ListIndex CellIndex = 0; // fare cell CellIndex + 1
    bool operator==(const InfoDigitCell &) const = default;
};

struct InfoDigitsOptions {
    InfoDigitCell StopOrder;
    CheckState StopOrderFromZero = 0;
    InfoDigitCell TicketNumber;
    InfoDigitCell RouteNumber;
    InfoDigitCell DataValue;
    ListIndex DataValueColumnIndex = 0; // fare-data column ColumnIndex + 1
    bool operator==(const InfoDigitsOptions &) const = default;
};

struct StepSoundOptions {
    StepSoundRule Rule = StepSoundRule::Always;
    bool Sync = false;
    QString AlwaysFile;
    ListIndex ColumnIndex = 0;
    std::array<QString, 3> ValueFiles; // for the values 1, 2, 3
    bool operator==(const StepSoundOptions &) const = default;
};

struct PreBroadcastSoundOptions {
    PreBroadcastRule Rule = PreBroadcastRule::Always;
    bool Sync = true;
    QString AlwaysFile;
    std::array<QString, 3> FlagFiles; // for the flags 1, 2, 3
    bool operator==(const PreBroadcastSoundOptions &) const = default;
};

struct Options {
    // Folders
    QString FareDataFolder;
    QString BroadcastDataFolder;

    // Numbered-ticket labels
    CheckState AutoTicketNumbers = 1;
    std::array<Colour, 3> TicketNumberColors{RGB(255, 255, 255), RGB(192, 255, 192),
                                             RGB(192, 255, 192)};
    ListIndex TicketNumberStyle = 0;
    CheckState TicketNumberZeroPad = 0;

    // Panel pictures per backlight state
    PanelAssignMode PanelAssign = PanelAssignMode::Auto;
    std::array<PanelSource, 3> PanelSources{PanelSource::BuiltIn, PanelSource::BuiltIn,
                                            PanelSource::BuiltIn};
    std::array<QString, 3> PanelImagePaths;

    // Segment digits
    Colour DigitBackColor = RGB(128, 128, 128);
    Colour DigitUnlitColor = RGB(150, 150, 150);
    Colour DigitLitColor = RGB(248, 210, 114);

    InfoDigitsOptions InfoDigits;

    // Stop-name strip
    Colour StopNameBackColor = RGB(128, 128, 128);
    Colour StopNameForeColor = RGB(255, 255, 0);
    ListIndex StopNameFontMode = -1;
    CheckState StopNameBold = 0;
    ListIndex TsugiwaMode = -1;
    Colour TsugiwaColor = RGB(255, 255, 0);
    ListIndex TsugiwaFontMode = -1;
    CheckState TsugiwaBold = 0;

    // Sounds
    QString RouteSetSound;
    QString ResetSound;
    StepSoundOptions StepSound;
    PreBroadcastSoundOptions PreBroadcastSound;

    // Numbered-ticket preview
    CheckState UseTicketPreview = 0;
    QString TicketPluginPath;
    TicketDateMode TicketDate = TicketDateMode::PrintDate;
    QString TicketFixedDate; // "yyyy/mm/dd"

    // The defaults of a first start on the given day.
    static Options defaults(const QDate &today);
    bool operator==(const Options &) const = default;
};

// The 17 custom colours shared by every colour button, all black at start.
using CustomColours = std::array<Colour, 17>;

// Entries of the dialog's fixed lists, in list order.
namespace OptionLists {
QStringList ticketNumberStyles(); // Combo2, 12 entries
QStringList stopNameFontModes();  // Combo3
QStringList tsugiwaModes();       // Combo6
QStringList tsugiwaFontModes();   // Combo5
QStringList numbers(int last);    // "1" .. last
} // namespace OptionLists
