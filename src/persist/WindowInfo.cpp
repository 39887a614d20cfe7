#include "persist/WindowInfo.h"

#include "base/AppError.h"
#include "console/ConsolePreview.h"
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

QAbstractButton *button(const frmCtl &console, const char *name) {
    return console.findChild<QAbstractButton *>(QLatin1String(name));
}

[[noreturn]] void invalidValue() {
    throw AppError(OptionInfo::InvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
}

// The ends of the scroll-speed and scroll-interval bars, HScroll1(0) and (1).
constexpr int BarEnds[2][2] = {{1, 2000}, {0, 3000}};

// A bar takes its value converted to 16 bits and within its ends; an equal
// value changes nothing, a new one runs the bar's change handler.
void setBar(ConsolePreview *preview, int index, qint32 value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw AppError(ErrNo::Overflow);
    if (value < BarEnds[index][0] || value > BarEnds[index][1])
        invalidValue();
    if (preview)
        preview->setScrollValue(index, value);
}

ConsolePreview *previewOf(const frmCtl &console) {
    return console.preview();
}

qint16 checkState(qint16 state) {
    if (state < 0 || state > 2)
        invalidValue();
    return state;
}

// A check box set from code runs its click handler when its state changes,
// as the user's click would.
void setCheck(QAbstractButton *box, qint16 state) {
    if (box && box->isChecked() != (checkState(state) != 0))
        box->click();
}

QPoint place(qint32 left, qint32 top) {
    return {WindowPlacement::fromTwips(left), WindowPlacement::fromTwips(top)};
}

} // namespace

void moveReachable(QWidget &window, QPoint topLeft, const QList<QRect> &screens) {
    const QRect frame(topLeft, window.frameGeometry().size());
    window.move(WindowPlacement::reachable(frame, screens));
}

ControlPanelState GetCtrlDataInfo(const frmCtl &console) {
    ControlPanelState state;
    state.HiddenEntryFrame = qint16(console.hiddenEntryFrame());
    if (const ConsolePreview *preview = previewOf(console)) {
        state.ScrollSpeed = preview->scrollValue(0);
        state.ScrollInterval = preview->scrollValue(1);
        state.PreviewOpen = preview->previewOpen() ? 1 : 0;
    }
    state.LateNightFare = console.lateNightFare() ? 1 : 0;
    const QPoint p = console.pos(); // the frame's top left
    state.Left = WindowPlacement::toTwips(p.x());
    state.Top = WindowPlacement::toTwips(p.y());
    return state;
}

void SetCtrlDataInfo(frmCtl &console, const ControlPanelState &state, const QList<QRect> &screens) {
    moveReachable(console, place(state.Left, state.Top), screens);
    ConsolePreview *preview = previewOf(console);
    setBar(preview, 0, state.ScrollSpeed);
    setBar(preview, 1, state.ScrollInterval);
    // The preview toggle widens or narrows the console as its click does.
    checkState(state.PreviewOpen);
    if (preview)
        preview->setPreviewOpen(state.PreviewOpen != 0);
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
