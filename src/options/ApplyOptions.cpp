#include "options/ApplyOptions.h"

#include "console/BacklightGroup.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "display/BoardLook.h"
#include "panel/Form1.h"

#include <QPushButton>

namespace ApplyOptions {

void setDigitColours(K_Degit &cell, const Options &o) {
    const BoardLook::DigitColours c = BoardLook::digitColours(o);
    cell.setBackColor(c.back);
    cell.setBaseForeColor(c.unlit);
    cell.setDegitForeColor(c.lit);
}

void SetProp(const Options &o, Form1 &panel, BacklightGroup &backlight) {
    // 1-2. The labels, whose texts follow the numbering even while hidden.
    panel.setTicketNumbersVisible(o.AutoTicketNumbers != 0);
    panel.SeirikenNumSet(o.TicketNumberStyle, o.TicketNumberZeroPad);

    // 3. The label colour of the selected backlight button, black when none is.
    Colour labelColour = 0;
    for (int i = 0; i < 3; ++i)
        if (backlight.Option4(i)->isChecked())
            labelColour = o.TicketNumberColors[static_cast<size_t>(i)];
    panel.setTicketNumberColor(labelColour);

    // 4-5. The fare cells, then the clock.
    for (int k = 1; k <= Form1::FareCells; ++k)
        setDigitColours(*panel.Degit(k), o);
    for (int j = 0; j < 2; ++j)
        setDigitColours(*panel.TimeDegit(j), o);

    // 6. The stop-name strip's eight properties.
    const ChimeiStyle s = BoardLook::stripStyle(o);
    ChimeiCtl_DX *strip = panel.ChimeiCtl();
    strip->setBackColor(s.backColor);
    strip->setForeColor(s.foreColor);
    strip->setFontMode(s.fontMode);
    strip->setFontBold(s.fontBold);
    strip->setTsugiwaMode(s.tsugiwaMode);
    strip->setTsugiwaColor(s.tsugiwaColor);
    strip->setTsugiwaFontMode(s.tsugiwaFontMode);
    strip->setTsugiwaBold(s.tsugiwaBold);

    // 7. The backlight state as selected: OFF, else ON1, else ON2.
    qint16 state = 2;
    if (backlight.Option4(0)->isChecked())
        state = 0;
    else if (backlight.Option4(1)->isChecked())
        state = 1;
    backlight.Option4_Click(state);
}

void InitPanelDefaults(Options &o, Form1 &panel, BacklightGroup &backlight) {
    o.AutoTicketNumbers = 1;
    o.TicketNumberColors = {RGB(255, 255, 255), RGB(192, 255, 192), RGB(192, 255, 192)};
    panel.installBuiltInPicture();
    SetProp(o, panel, backlight);
}

} // namespace ApplyOptions
