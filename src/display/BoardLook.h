#pragma once
// How the options show on the board: the window's size, the fare cells' digit
// row and colours, and the stop-name strip's style. The board window, the
// settings load and the off-screen renderer all take them from here.

#include "display/ChimeiStrip.h"
#include "display/DegitFace.h"
#include "model/Options.h"

#include <QColor>

namespace BoardLook {

// The board window's client area; the artwork is one pixel narrower.
constexpr int Width = 529;
constexpr int Height = 282;
// Where no picture covers the window.
inline QColor background() {
    return QColor(240, 240, 240);
}

// The fare cells' digit row: three digits of size class 2 in face 1.
constexpr int FareCellKeta = 3;
constexpr int FareCellDegitSize = 2;
constexpr int FareCellDegitStyle = 1;

// The three digit colours, as every fare cell and the clock take them.
struct DigitColours {
    Colour back = 0;
    Colour unlit = 0; // BaseForeColor
    Colour lit = 0;   // DegitForeColor
    bool operator==(const DigitColours &) const = default;
};
DigitColours digitColours(const Options &options);

// A fare cell's unlit row as the options draw it (the lit colour apart).
Degit::Look fareCellLook(const Options &options);

// A check box option turns a property on only when checked (1); the greyed
// state 2 that a file may hold does not.
constexpr bool isOn(CheckState state) {
    return state == 1;
}

// The strip's style from the options, as the control holds it once its
// properties are set: a prefix mode outside the list counts as 0, the font
// and prefix modes go on as they are, -1 included.
ChimeiStyle stripStyle(const Options &options);

// The prefix mode the strip shows for a stored mode: 0, 1 or 2, anything
// else as 0.
constexpr qint16 shownTsugiwaMode(qint16 mode) {
    return (mode >= 0 && mode <= 2) ? mode : qint16(0);
}

} // namespace BoardLook
