#pragma once
// The console's keys: which key of the computer's keyboard works which
// button of the console, and the names a button's tooltip gives them.
//
//   0-9 (main row and keypad)  the keypad's digits
//   K or /                     系統
//   S or *                     区間
//   Enter or Return            リセット
//   → ↓ Page Down              データ送り
//   ← ↑ Page Up                データ戻し
//   B N M                      the tape's 戻し, 送り and ■
//   Delete                     表示消去
//   L                          深夜料金
//   O                          設定...
//   F2                         the other route-entry frame to the front

#include <QString>
#include <Qt>

namespace ConsoleKeys {

enum class Action {
    None,
    Digit,
    Route,
    Section,
    Reset,
    StepBack,
    StepForward,
    TapeBack,
    TapeForward,
    TapeStop,
    DisplayClear,
    LateNight,
    Options,
    SwapEntryFrame,
};

struct Press {
    Action action = Action::None;
    int digit = 0; // 0..9 for Action::Digit
    bool operator==(const Press &) const = default;
};

// The console's action for a key pressed with `modifiers`. A key held with
// Ctrl, Alt or Meta is none of the console's (Alt+F4 stays the window
// manager's); Shift and the keypad's own flag are ignored.
Press pressFor(int key, Qt::KeyboardModifiers modifiers);

// The keys of an action as a tooltip names them: "キー: Enter".
QString tooltip(Action action, int digit = 0);

} // namespace ConsoleKeys
