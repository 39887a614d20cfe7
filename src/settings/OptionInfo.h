#pragma once
// The options' share of the settings file, copied out of and back into the
// Options model that the options dialog edits (GetOptionInfo and
// SetOptionInfo of the dialog).

#include "model/Options.h"
#include "settings/SettingsRecord.h"

#include <functional>

namespace OptionInfo {

// Every field of the options as the file keeps it, every radio button of a
// choice on its own.
OptionRecord get(const Options &options);

// What applying the record does beyond the model, at the moments it does it.
struct ApplySteps {
    // After the panel options: the console's Option4_Click with the backlight
    // that is selected, so the panel picture follows them.
    std::function<void()> panelOptionsApplied;
    // After the digit colours: the dialog's preview cell takes them.
    std::function<void()> digitColoursApplied;
    // Last, with the restored plug-in path: SetPlgin (its result ignored).
    std::function<void(const QString &)> setPlugin;
};

// Puts the stored values into the options, field by field in the file's
// order (the dialog's, but for a sound group's playing mode and rule, which
// touch different fields). Radio buttons are set one by one in stored order: a selected one
// selects its choice, so of two selected buttons of a group the later wins;
// an unselected one changes nothing. A list index beyond its list or a check
// state other than 0, 1 or 2 raises error 380 there: what was applied before
// it stays, nothing after it is applied.
void set(const OptionRecord &record, Options &options, const ApplySteps &steps = {});

// The error a control raises for a value it does not take.
constexpr int InvalidPropertyValue = 380;

} // namespace OptionInfo
