#pragma once
// Colours travel as 0x00BBGGRR (red + 256 * green + 65536 * blue) in options,
// control properties and the settings file; these convert at the Qt boundary.
#include <QColor>
#include <QtGlobal>

namespace Colour {

inline QColor toQColor(quint32 bgr) {
    return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

inline quint32 fromQColor(const QColor &c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

constexpr quint32 rgb(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

} // namespace Colour
