#pragma once
// Window places as the settings file keeps them, and places that stay
// reachable: a file written on a larger screen must not put a window where
// the user can neither see nor close it.

#include <QList>
#include <QPoint>
#include <QRect>

namespace WindowPlacement {

constexpr int TwipsPerPixel = 15;

// Pixels to 1/1440 inch at 96 dots per inch, and back, rounded to the nearest.
qint32 toTwips(int pixels);
int fromTwips(qint32 twips);

// Where a window whose frame is `frame` ends up: unchanged when the screens
// show all of it; otherwise moved onto the screen that shows most of it (the
// nearest when none shows any), wholly where it fits and, along a side where
// it is larger than the screen, from the screen's top or left edge, so that
// its title bar is on the screen. With no screen known the place is
// unchanged.
QPoint reachable(const QRect &frame, const QList<QRect> &screens);

} // namespace WindowPlacement
