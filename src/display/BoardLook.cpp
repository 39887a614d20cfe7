/*
 * Turns the stored options into the values the drawing code takes, by plain copying except that
 * check box states become on or off and the prefix mode is narrowed.
 */
#include "display/BoardLook.h"

namespace BoardLook {

DigitColours digitColours(const Options &o) {
    return {o.DigitBackColor, o.DigitUnlitColor, o.DigitLitColor};
}

Degit::Look fareCellLook(const Options &o) {
    Degit::Look look;
    look.keta = FareCellKeta;
    look.degitSize = FareCellDegitSize;
    look.degitStyle = FareCellDegitStyle;
    look.baseForeColor = o.DigitUnlitColor;
    look.backColor = o.DigitBackColor;
    look.rule = Degit::currentCreationRule();
    return look;
}

ChimeiStyle stripStyle(const Options &o) {
    ChimeiStyle s;
    s.backColor = o.StopNameBackColor;
    s.foreColor = o.StopNameForeColor;
    s.fontMode = o.StopNameFontMode;
    s.fontBold = isOn(o.StopNameBold);
    // A stored mode of 3 or -1 becomes 0 here, and mode 0 lays the strip out without a prefix.
    s.tsugiwaMode = shownTsugiwaMode(o.TsugiwaMode);
    s.tsugiwaColor = o.TsugiwaColor;
    s.tsugiwaFontMode = o.TsugiwaFontMode;
    s.tsugiwaBold = isOn(o.TsugiwaBold);
    return s;
}

} // namespace BoardLook
