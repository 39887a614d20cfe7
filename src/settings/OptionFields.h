#pragma once
// The options' fields as the settings file keeps them, one row per stored
// field in the file's order, section by section. The codec reads and writes
// these rows, OptionInfo copies the options out of and back into the model by
// them. A new setting is a member of Options and one row here.

#include "settings/SettingsRecord.h"

#include <span>

namespace OptionFields {

enum class Kind {
    Text,   // any text
    Colour, // any colour
    Check,  // a check box: 0, 1 or 2 (greyed)
    List,   // a drop-down list: -1 or an index below `entries`
    Radio,  // one radio button of a choice
};

struct Field {
    Kind kind;
    qint16 entries = 0; // List: how many entries the list holds
    // Where the value lives in an Options (Text, Colour, Check, List).
    QString &(*text)(Options &) = nullptr;
    Colour &(*colour)(Options &) = nullptr;
    qint16 &(*number)(Options &) = nullptr;
    // Radio: the button's stored state, whether the model's choice is this
    // button's value, and selecting that value.
    RadioState &(*button)(OptionRecord &) = nullptr;
    bool (*selected)(const Options &) = nullptr;
    void (*select)(Options &) = nullptr;
};

// A member path into an Options or a record: At<&Options::A, &A::B> is o.A.B;
// Item<I, path> is the element I of the array at the path; Then<P, &T::M> is
// the member M of what P reaches.
template <auto... Path> struct At {
    template <typename T> static auto &in(T &o) { return (o.*....*Path); }
};
template <size_t I, auto... Path> struct Item {
    template <typename T> static auto &in(T &o) { return At<Path...>::in(o)[I]; }
};
template <typename P, auto Member> struct Then {
    template <typename T> static auto &in(T &o) { return P::in(o).*Member; }
};

template <typename P> constexpr Field text() {
    return {.kind = Kind::Text, .text = [](Options &o) -> QString & { return P::in(o); }};
}
template <typename P> constexpr Field colour() {
    return {.kind = Kind::Colour, .colour = [](Options &o) -> Colour & { return P::in(o); }};
}
template <typename P> constexpr Field check() {
    return {.kind = Kind::Check, .number = [](Options &o) -> qint16 & { return P::in(o); }};
}
template <typename P> constexpr Field list(qint16 entries) {
    return {.kind = Kind::List, .entries = entries, .number = [](Options &o) -> qint16 & {
                return P::in(o);
            }};
}
// The button at `Button` of the record selects `Value` of the choice at `Choice`.
template <typename Button, typename Choice, auto Value> constexpr Field radio() {
    return {.kind = Kind::Radio,
            .button = [](OptionRecord &r) -> RadioState & { return Button::in(r); },
            .selected = [](const Options &o) { return Choice::in(o) == Value; },
            .select = [](Options &o) { Choice::in(o) = Value; }};
}

using O = Options;
using R = OptionRecord;
using D = InfoDigitsOptions;
using C = InfoDigitCell;
using S = StepSoundOptions;
using B = PreBroadcastSoundOptions;
constexpr auto First = &RadioPair::first;
constexpr auto Second = &RadioPair::second;
constexpr qint16 FareCells = 12;
constexpr qint16 FareColumns = 150;

// Section 1: data folders.
inline constexpr Field Folders[] = {
    text<At<&O::FareDataFolder>>(),
    text<At<&O::BroadcastDataFolder>>(),
};

// Section 2: panel and ticket numbers.
inline constexpr Field PanelAndTicketNumbers[] = {
    check<At<&O::AutoTicketNumbers>>(),
    colour<Item<0, &O::TicketNumberColors>>(),
    colour<Item<1, &O::TicketNumberColors>>(),
    colour<Item<2, &O::TicketNumberColors>>(),
    list<At<&O::TicketNumberStyle>>(12),
    check<At<&O::TicketNumberZeroPad>>(),
    radio<At<&R::PanelAssign, First>, At<&O::PanelAssign>, PanelAssignMode::Auto>(),
    radio<At<&R::PanelAssign, Second>, At<&O::PanelAssign>, PanelAssignMode::Individual>(),
    radio<Then<Item<0, &R::PanelSources>, First>, Item<0, &O::PanelSources>,
          PanelSource::BuiltIn>(),
    radio<Then<Item<0, &R::PanelSources>, Second>, Item<0, &O::PanelSources>, PanelSource::User>(),
    radio<Then<Item<1, &R::PanelSources>, First>, Item<1, &O::PanelSources>,
          PanelSource::BuiltIn>(),
    radio<Then<Item<1, &R::PanelSources>, Second>, Item<1, &O::PanelSources>, PanelSource::User>(),
    radio<Then<Item<2, &R::PanelSources>, First>, Item<2, &O::PanelSources>,
          PanelSource::BuiltIn>(),
    radio<Then<Item<2, &R::PanelSources>, Second>, Item<2, &O::PanelSources>, PanelSource::User>(),
    text<Item<0, &O::PanelImagePaths>>(),
    text<Item<1, &O::PanelImagePaths>>(),
    text<Item<2, &O::PanelImagePaths>>(),
};

// Section 3: digit colours and information numbers.
inline constexpr Field DigitsAndInformation[] = {
    colour<At<&O::DigitBackColor>>(),
    colour<At<&O::DigitUnlitColor>>(),
    colour<At<&O::DigitLitColor>>(),
    check<At<&O::InfoDigits, &D::StopOrder, &C::Shown>>(),
    list<At<&O::InfoDigits, &D::StopOrder, &C::CellIndex>>(FareCells),
    check<At<&O::InfoDigits, &D::StopOrderFromZero>>(),
    check<At<&O::InfoDigits, &D::TicketNumber, &C::Shown>>(),
    list<At<&O::InfoDigits, &D::TicketNumber, &C::CellIndex>>(FareCells),
    check<At<&O::InfoDigits, &D::RouteNumber, &C::Shown>>(),
    list<At<&O::InfoDigits, &D::RouteNumber, &C::CellIndex>>(FareCells),
    check<At<&O::InfoDigits, &D::DataValue, &C::Shown>>(),
    list<At<&O::InfoDigits, &D::DataValueColumnIndex>>(FareColumns),
    list<At<&O::InfoDigits, &D::DataValue, &C::CellIndex>>(FareCells),
};

// Section 4: the stop-name strip.
inline constexpr Field StopNameStrip[] = {
    colour<At<&O::StopNameBackColor>>(), colour<At<&O::StopNameForeColor>>(),
    list<At<&O::StopNameFontMode>>(5),   check<At<&O::StopNameBold>>(),
    list<At<&O::TsugiwaMode>>(3),        colour<At<&O::TsugiwaColor>>(),
    list<At<&O::TsugiwaFontMode>>(4),    check<At<&O::TsugiwaBold>>(),
};

// Section 5: sounds.
inline constexpr Field Sounds[] = {
    text<At<&O::RouteSetSound>>(),
    text<At<&O::ResetSound>>(),
    radio<At<&R::StepRule, First>, At<&O::StepSound, &S::Rule>, StepSoundRule::Always>(),
    radio<At<&R::StepRule, Second>, At<&O::StepSound, &S::Rule>, StepSoundRule::ByColumn>(),
    radio<At<&R::StepSync, First>, At<&O::StepSound, &S::Sync>, true>(),
    radio<At<&R::StepSync, Second>, At<&O::StepSound, &S::Sync>, false>(),
    text<At<&O::StepSound, &S::AlwaysFile>>(),
    list<At<&O::StepSound, &S::ColumnIndex>>(FareColumns),
    text<Item<0, &O::StepSound, &S::ValueFiles>>(),
    text<Item<1, &O::StepSound, &S::ValueFiles>>(),
    text<Item<2, &O::StepSound, &S::ValueFiles>>(),
    radio<At<&R::PreBroadcastRule, First>, At<&O::PreBroadcastSound, &B::Rule>,
          PreBroadcastRule::Always>(),
    radio<At<&R::PreBroadcastRule, Second>, At<&O::PreBroadcastSound, &B::Rule>,
          PreBroadcastRule::ByFlag>(),
    radio<At<&R::PreBroadcastSync, First>, At<&O::PreBroadcastSound, &B::Sync>, true>(),
    radio<At<&R::PreBroadcastSync, Second>, At<&O::PreBroadcastSound, &B::Sync>, false>(),
    text<At<&O::PreBroadcastSound, &B::AlwaysFile>>(),
    text<Item<0, &O::PreBroadcastSound, &B::FlagFiles>>(),
    text<Item<1, &O::PreBroadcastSound, &B::FlagFiles>>(),
    text<Item<2, &O::PreBroadcastSound, &B::FlagFiles>>(),
};

// Section 6: the numbered-ticket preview.
inline constexpr Field TicketPreview[] = {
    check<At<&O::UseTicketPreview>>(),
    text<At<&O::TicketPluginPath>>(),
    radio<Item<0, &R::TicketDate>, At<&O::TicketDate>, TicketDateMode::PrintDate>(),
    radio<Item<1, &R::TicketDate>, At<&O::TicketDate>, TicketDateMode::RouteSetDate>(),
    radio<Item<2, &R::TicketDate>, At<&O::TicketDate>, TicketDateMode::FixedDate>(),
    text<At<&O::TicketFixedDate>>(),
};

// Sections 1 to 6 in the file's order.
inline constexpr std::span<const Field> Sections[] = {
    Folders, PanelAndTicketNumbers, DigitsAndInformation, StopNameStrip, Sounds, TicketPreview,
};

} // namespace OptionFields
