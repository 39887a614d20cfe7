#include "settings/OptionInfo.h"

#include "base/AppError.h"
#include "settings/OptionFields.h"

namespace OptionInfo {

namespace {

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

using OptionFields::Field;
using OptionFields::Kind;

// Copies one field out of the model.
void getField(const Options &o, OptionRecord &r, const Field &f) {
    Options &from = const_cast<Options &>(o); // only read
    switch (f.kind) {
    case Kind::Text:
        f.text(r.values) = f.text(from);
        break;
    case Kind::Colour:
        f.colour(r.values) = f.colour(from);
        break;
    case Kind::Check:
    case Kind::List:
        f.number(r.values) = f.number(from);
        break;
    case Kind::Radio:
        f.button(r) = f.selected(o) ? RadioOn : RadioOff;
        break;
    }
}

// Puts one stored field into the model as its control takes it: a selected
// radio button selects its value, an unselected one changes nothing.
void setField(const OptionRecord &record, Options &o, const Field &f) {
    OptionRecord &r = const_cast<OptionRecord &>(record); // only read
    switch (f.kind) {
    case Kind::Text:
        f.text(o) = f.text(r.values);
        break;
    case Kind::Colour:
        f.colour(o) = f.colour(r.values);
        break;
    case Kind::Check:
        f.number(o) = checkState(f.number(r.values));
        break;
    case Kind::List:
        f.number(o) = listIndex(f.number(r.values), f.entries);
        break;
    case Kind::Radio:
        if (f.button(r) != RadioOff)
            f.select(o);
        break;
    }
}

void setFields(const OptionRecord &r, Options &o, std::span<const Field> fields) {
    for (const Field &f : fields)
        setField(r, o, f);
}

} // namespace

OptionRecord get(const Options &o) {
    OptionRecord r;
    for (const std::span<const Field> section : OptionFields::Sections)
        for (const Field &f : section)
            getField(o, r, f);
    return r;
}

void set(const OptionRecord &r, Options &o, const ApplySteps &steps) {
    using namespace OptionFields;
    setFields(r, o, Folders);
    // The backlight follows the panel options.
    setFields(r, o, PanelAndTicketNumbers);
    if (steps.panelOptionsApplied)
        steps.panelOptionsApplied();
    setFields(r, o, DigitsAndInformation);
    if (steps.digitColoursApplied)
        steps.digitColoursApplied();
    setFields(r, o, StopNameStrip);
    setFields(r, o, Sounds);
    // The plug-in last.
    setFields(r, o, TicketPreview);
    if (steps.setPlugin)
        steps.setPlugin(o.TicketPluginPath);
}

} // namespace OptionInfo
