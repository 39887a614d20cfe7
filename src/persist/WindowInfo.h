#pragma once
// The windows' shares of the settings file: the console's state
// (GetCtrlDataInfo / SetCtrlDataInfo), the board's place (GetFormInfo /
// SetFormInfo) and the fare cells' digit settings.

#include "settings/SettingsRecord.h"

#include <QList>
#include <QRect>

#include <array>

class Form1;
class QWidget;
class QPoint;
class frmCtl;

namespace WindowInfo {

// The console: the entry frame last sent behind, the two scroll bars, the
// late-night fare, the preview toggle and the window's place.
ControlPanelState GetCtrlDataInfo(const frmCtl &console);

// Restores it in the console's order: place, scroll speed, scroll interval,
// preview toggle, late-night fare, then the entry frame's double-click is
// replayed. A control that changes runs its handler as a click would. A
// scroll value beyond its bar raises 380 (6 beyond 16 bits), a check state
// other than 0, 1 or 2 raises 380 and an entry frame other than 0 or 1 raises
// 340; the steps after it are not run. A place the screens do not show
// wholly is pulled back onto them (WindowPlacement::reachable).
void SetCtrlDataInfo(frmCtl &console, const ControlPanelState &state, const QList<QRect> &screens);

// Moves a window to `topLeft` (its frame's top left), pulled back onto the
// screens by its frame as it is now: under a window manager the frame is
// known only some time after the window is shown, and a place checked by the
// inside size alone may leave the frame's bottom or right below the screen.
void moveReachable(QWidget &window, QPoint topLeft, const QList<QRect> &screens);

// The board's place, and back (pulled onto a screen like the console's).
PanelWindowPosition GetFormInfo(const Form1 &panel);
void SetFormInfo(Form1 &panel, const PanelWindowPosition &position, const QList<QRect> &screens);

// Shift, ZeroMode and FillZero of Degit(1) to Degit(12).
std::array<DigitCellSetting, SettingsFile::CellCount> GetCellInfo(const Form1 &panel);

// The error a control array raises for an index it does not have.
constexpr int NoSuchControl = 340;

} // namespace WindowInfo
