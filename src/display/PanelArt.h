#pragma once
// The built-in panel picture: a dark fare board with the "次は" box, two rows of
// six cells with ticket-number strips, and the children's-fare footer. Drawn
// from geometry, so it is sharp at any scale.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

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

// The "次は" plate left of the stop-name window, in board pixels.
QRectF prefixPlate();

// Draws the plate afresh over the picture with `text` in place of "次は", in
// the plate's lettering (24 pixels, bold, centred) in `family`; a text wider
// than "次は" is narrowed to its width. An empty text leaves the plate bare.
void paintPrefixPlate(QPainter &painter, const QString &text, const QString &family);

// The same picture, for 1x and 2x as drawn by render() when the program was
// built (read-only images over the program's own data, nothing drawn or
// copied); other ratios are rendered.
QImage image(qreal devicePixelRatio = 1.0);

} // namespace PanelArt
