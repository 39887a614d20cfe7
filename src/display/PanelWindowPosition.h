#pragma once
// The board's stored position: left and top in 1/1440 inch (15 per pixel).

#include <QtGlobal>

struct PanelWindowPosition {
    static constexpr int TwipsPerPixel = 15;
    qint32 Left = 0;
    qint32 Top = 0;
};
