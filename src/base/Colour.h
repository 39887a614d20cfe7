#pragma once
// Colours as the data and settings keep them: red + 256 * green + 65536 * blue
// (0x00BBGGRR), the highest byte 0.

#include <QColor>
#include <QtGlobal>

using Colour = quint32;

constexpr Colour RGB(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}

inline QColor toQColor(Colour c) {
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff),
                  static_cast<int>((c >> 16) & 0xff));
}

inline Colour fromQColor(const QColor &c) {
    return RGB(c.red(), c.green(), c.blue());
}
