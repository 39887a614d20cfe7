#include "persist/WindowInfo.h"

#include "base/AppError.h"
#include "console/frmCtl.h"
#include "controls/K_Degit.h"
#include "panel/Form1.h"
#include "settings/OptionInfo.h"
#include "settings/WindowPlacement.h"

#include <QAbstractButton>
#include <QScrollBar>

#include <limits>

namespace WindowInfo {

namespace {

QScrollBar *scrollBar(const frmCtl &console, int index) {
    return console.findChild<QScrollBar *>(QStringLiteral("HScroll1_%1").arg(index));
}

QAbstractButton *button(const frmCtl &console, const char *name) {
    return console.findChild<QAbstractButton *>(QLatin1String(name));
}

[[noreturn]] void invalidValue() {
    throw AppError(OptionInfo::InvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
}

// A bar takes its value converted to 16 bits and within its ends; an equal
// value changes nothing, a new one runs the bar's change handler.
void setBar(QScrollBar *bar, qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw AppError(ErrNo::Overflow);
    if (!bar)
        return;
    if (value < bar->minimum() || value > bar->maximum())
        invalidValue();
    bar->setValue(value);
}

// A check box (or push-button check box) set from code runs its click
// handler when its state changes, as the user's click would.
void setCheck(QAbstractButton *box, qint16 state) {
    if (state < 0 || state > 2)
        invalidValue();
    if (box && box->isChecked() != (state != 0))
        box->click();
}

QPoint place(qint32 left, qint32 top) {
    return {WindowPlacement::fromTwips(left), WindowPlacement::fromTwips(top)};
}

// Moves a window to its stored place, or onto the nearest screen when that
// place would leave it wholly off every screen.
void moveReachable(QWidget &window, QPoint topLeft, const QList<QRect> &screens) {
    const QRect frame(topLeft, window.frameGeometry().size());
    window.move(WindowPlacement::reachable(frame, screens));
}

} // namespace

ControlPanelState GetCtrlDataInfo(const frmCtl &console) {
    ControlPanelState state;
    state.HiddenEntryFrame = qint16(console.hiddenEntryFrame());
    if (const QScrollBar *speed = scrollBar(console, 0))
        state.ScrollSpeed = speed->value();
    if (const QScrollBar *interval = scrollBar(console, 1))
        state.ScrollInterval = interval->value();
    state.LateNightFare = console.lateNightFare() ? 1 : 0;
    if (const QAbstractButton *preview = button(console, "Check4"))
        state.PreviewOpen = preview->isChecked() ? 1 : 0;
    const QPoint p = console.pos(); // the frame's top left
    state.Left = WindowPlacement::toTwips(p.x());
    state.Top = WindowPlacement::toTwips(p.y());
    return state;
}

void SetCtrlDataInfo(frmCtl &console, const ControlPanelState &state, const QList<QRect> &screens) {
    moveReachable(console, place(state.Left, state.Top), screens);
    setBar(scrollBar(console, 0), state.ScrollSpeed);
    setBar(scrollBar(console, 1), state.ScrollInterval);
    setCheck(button(console, "Check4"), state.PreviewOpen);
    setCheck(button(console, "Check2"), state.LateNightFare);
    if (state.HiddenEntryFrame < 0 || state.HiddenEntryFrame > 1)
        throw AppError(NoSuchControl, QStringLiteral("コントロール配列の要素が存在しません。"));
    console.sendEntryFrameBehind(state.HiddenEntryFrame);
}

PanelWindowPosition GetFormInfo(const Form1 &panel) {
    PanelWindowPosition position;
    panel.GetFormInfo(position);
    return position;
}

void SetFormInfo(Form1 &panel, const PanelWindowPosition &position, const QList<QRect> &screens) {
    panel.SetFormInfo(position);
    moveReachable(panel, panel.pos(), screens);
}

std::array<DigitCellSetting, SettingsFile::CellCount> GetCellInfo(const Form1 &panel) {
    std::array<DigitCellSetting, SettingsFile::CellCount> cells{};
    for (int i = 1; i <= SettingsFile::CellCount; ++i) {
        const K_Degit *cell = panel.Degit(i);
        cells[size_t(i - 1)] = {cell->Shift(), cell->ZeroMode(), cell->FillZero()};
    }
    return cells;
}

} // namespace WindowInfo
