#pragma once
// The built-in panel picture: a dark fare board with the "次は" box, two rows of
// six cells with ticket-number strips, and the children's-fare footer. Drawn
// from geometry, so it is sharp at any scale.

#include <QImage>
#include <QSize>

class QPainter;

namespace PanelArt {

// The picture's size in board pixels.
QSize size();

// Paints the picture with its top left corner at the painter's origin, one
// board pixel per painter unit.
void paint(QPainter &painter);

// The picture as an image of size() * devicePixelRatio device pixels, tagged
// with that ratio.
QImage render(qreal devicePixelRatio = 1.0);

// The same picture, for 1x and 2x as drawn by render() when the program was
// built (read-only images over the program's own data, nothing drawn or
// copied); other ratios are rendered.
QImage image(qreal devicePixelRatio = 1.0);

} // namespace PanelArt
