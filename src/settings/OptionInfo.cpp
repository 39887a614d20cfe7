#include "settings/OptionInfo.h"

#include "base/AppError.h"
#include "base/Board.h"

namespace OptionInfo {

namespace {

RadioState radio(bool selected) {
    return selected ? RadioOn : RadioOff;
}

RadioPair pair(bool firstSelected) {
    return {radio(firstSelected), radio(!firstSelected)};
}

[[noreturn]] void invalidValue() {
    throw AppError(InvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
}

// A drop-down list takes -1 (no selection) or an index of one of its entries.
ListIndex listIndex(qint16 value, int entries) {
    if (value < -1 || value >= entries)
        invalidValue();
    return value;
}

// A check box takes 0 (unchecked), 1 (checked) and 2 (greyed).
CheckState checkState(qint16 value) {
    if (value < 0 || value > 2)
        invalidValue();
    return value;
}

// Sets one radio button of a choice: a selected button selects its value.
template <typename T> void button(RadioState state, T &choice, T value) {
    if (state != RadioOff)
        choice = value;
}

constexpr int FareCells = Board::FareCells;
constexpr int FareColumns = 150;

} // namespace

OptionRecord get(const Options &o) {
    OptionRecord r;
    r.FareDataFolder = o.FareDataFolder;
    r.BroadcastDataFolder = o.BroadcastDataFolder;

    r.AutoTicketNumbers = o.AutoTicketNumbers;
    r.TicketNumberColors = o.TicketNumberColors;
    r.TicketNumberStyle = o.TicketNumberStyle;
    r.TicketNumberZeroPad = o.TicketNumberZeroPad;
    r.PanelAssign = pair(o.PanelAssign == PanelAssignMode::Auto);
    for (size_t i = 0; i < 3; ++i)
        r.PanelSources[i] = pair(o.PanelSources[i] == PanelSource::BuiltIn);
    r.PanelImagePaths = o.PanelImagePaths;

    r.DigitBackColor = o.DigitBackColor;
    r.DigitUnlitColor = o.DigitUnlitColor;
    r.DigitLitColor = o.DigitLitColor;
    const InfoDigitsOptions &d = o.InfoDigits;
    r.StopOrderShown = d.StopOrder.Shown;
    r.StopOrderCellIndex = d.StopOrder.CellIndex;
    r.StopOrderFromZero = d.StopOrderFromZero;
    r.TicketNumberShown = d.TicketNumber.Shown;
    r.TicketNumberCellIndex = d.TicketNumber.CellIndex;
    r.RouteNumberShown = d.RouteNumber.Shown;
    r.RouteNumberCellIndex = d.RouteNumber.CellIndex;
    r.DataValueShown = d.DataValue.Shown;
    r.DataValueColumnIndex = d.DataValueColumnIndex;
    r.DataValueCellIndex = d.DataValue.CellIndex;

    r.StopNameBackColor = o.StopNameBackColor;
    r.StopNameForeColor = o.StopNameForeColor;
    r.StopNameFontMode = o.StopNameFontMode;
    r.StopNameBold = o.StopNameBold;
    r.TsugiwaMode = o.TsugiwaMode;
    r.TsugiwaColor = o.TsugiwaColor;
    r.TsugiwaFontMode = o.TsugiwaFontMode;
    r.TsugiwaBold = o.TsugiwaBold;

    r.RouteSetSound = o.RouteSetSound;
    r.ResetSound = o.ResetSound;
    r.StepRule = pair(o.StepSound.Rule == StepSoundRule::Always);
    r.StepSync = pair(o.StepSound.Sync);
    r.StepAlwaysFile = o.StepSound.AlwaysFile;
    r.StepColumnIndex = o.StepSound.ColumnIndex;
    r.StepValueFiles = o.StepSound.ValueFiles;
    r.PreBroadcastRule = pair(o.PreBroadcastSound.Rule == PreBroadcastRule::Always);
    r.PreBroadcastSync = pair(o.PreBroadcastSound.Sync);
    r.PreBroadcastAlwaysFile = o.PreBroadcastSound.AlwaysFile;
    r.PreBroadcastFlagFiles = o.PreBroadcastSound.FlagFiles;

    r.UseTicketPreview = o.UseTicketPreview;
    r.TicketPluginPath = o.TicketPluginPath;
    for (size_t i = 0; i < 3; ++i)
        r.TicketDate[i] = radio(o.TicketDate == TicketDateMode(i));
    r.TicketFixedDate = o.TicketFixedDate;
    return r;
}

void set(const OptionRecord &r, Options &o, const ApplySteps &steps) {
    o.FareDataFolder = r.FareDataFolder;
    o.BroadcastDataFolder = r.BroadcastDataFolder;

    // Panel and ticket numbers, then the backlight follows the panel options.
    o.AutoTicketNumbers = checkState(r.AutoTicketNumbers);
    o.TicketNumberColors = r.TicketNumberColors;
    o.TicketNumberStyle = listIndex(r.TicketNumberStyle, 12);
    o.TicketNumberZeroPad = checkState(r.TicketNumberZeroPad);
    button(r.PanelAssign.first, o.PanelAssign, PanelAssignMode::Auto);
    button(r.PanelAssign.second, o.PanelAssign, PanelAssignMode::Individual);
    for (size_t i = 0; i < 3; ++i) {
        button(r.PanelSources[i].first, o.PanelSources[i], PanelSource::BuiltIn);
        button(r.PanelSources[i].second, o.PanelSources[i], PanelSource::User);
    }
    o.PanelImagePaths = r.PanelImagePaths;
    if (steps.panelOptionsApplied)
        steps.panelOptionsApplied();

    // Digit colours and information numbers.
    o.DigitBackColor = r.DigitBackColor;
    o.DigitUnlitColor = r.DigitUnlitColor;
    o.DigitLitColor = r.DigitLitColor;
    InfoDigitsOptions &d = o.InfoDigits;
    d.StopOrder.Shown = checkState(r.StopOrderShown);
    d.StopOrder.CellIndex = listIndex(r.StopOrderCellIndex, FareCells);
    d.StopOrderFromZero = checkState(r.StopOrderFromZero);
    d.TicketNumber.Shown = checkState(r.TicketNumberShown);
    d.TicketNumber.CellIndex = listIndex(r.TicketNumberCellIndex, FareCells);
    d.RouteNumber.Shown = checkState(r.RouteNumberShown);
    d.RouteNumber.CellIndex = listIndex(r.RouteNumberCellIndex, FareCells);
    d.DataValue.Shown = checkState(r.DataValueShown);
    d.DataValueColumnIndex = listIndex(r.DataValueColumnIndex, FareColumns);
    d.DataValue.CellIndex = listIndex(r.DataValueCellIndex, FareCells);
    if (steps.digitColoursApplied)
        steps.digitColoursApplied();

    // Stop-name strip.
    o.StopNameBackColor = r.StopNameBackColor;
    o.StopNameForeColor = r.StopNameForeColor;
    o.StopNameFontMode = listIndex(r.StopNameFontMode, 5);
    o.StopNameBold = checkState(r.StopNameBold);
    o.TsugiwaMode = listIndex(r.TsugiwaMode, 3);
    o.TsugiwaColor = r.TsugiwaColor;
    o.TsugiwaFontMode = listIndex(r.TsugiwaFontMode, 4);
    o.TsugiwaBold = checkState(r.TsugiwaBold);

    // Sounds: the dialog sets each group's playing mode before its rule.
    o.RouteSetSound = r.RouteSetSound;
    o.ResetSound = r.ResetSound;
    StepSoundOptions &step = o.StepSound;
    button(r.StepSync.first, step.Sync, true);
    button(r.StepSync.second, step.Sync, false);
    button(r.StepRule.first, step.Rule, StepSoundRule::Always);
    button(r.StepRule.second, step.Rule, StepSoundRule::ByColumn);
    step.AlwaysFile = r.StepAlwaysFile;
    step.ColumnIndex = listIndex(r.StepColumnIndex, FareColumns);
    step.ValueFiles = r.StepValueFiles;
    PreBroadcastSoundOptions &pre = o.PreBroadcastSound;
    button(r.PreBroadcastSync.first, pre.Sync, true);
    button(r.PreBroadcastSync.second, pre.Sync, false);
    button(r.PreBroadcastRule.first, pre.Rule, PreBroadcastRule::Always);
    button(r.PreBroadcastRule.second, pre.Rule, PreBroadcastRule::ByFlag);
    pre.AlwaysFile = r.PreBroadcastAlwaysFile;
    pre.FlagFiles = r.PreBroadcastFlagFiles;

    // Numbered-ticket preview, the plug-in last.
    o.UseTicketPreview = checkState(r.UseTicketPreview);
    o.TicketPluginPath = r.TicketPluginPath;
    for (size_t i = 0; i < 3; ++i)
        button(r.TicketDate[i], o.TicketDate, TicketDateMode(i));
    o.TicketFixedDate = r.TicketFixedDate;
    if (steps.setPlugin)
        steps.setPlugin(o.TicketPluginPath);
}

} // namespace OptionInfo
