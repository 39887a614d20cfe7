#pragma once
// Draws a ticket plug-in's elements with the values of one stop onto any
// QPainter, in the plug-in's pixel coordinates.

#include "preview/TicketPlugin.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace TicketRenderer {

// What the texts of one ticket cost: laid out, drawn with a layout made for an
// earlier element, drawn by QPainter::drawText itself.
struct DrawCounts {
    int laidOut = 0;
    int reused = 0;
    int drawnDirectly = 0;
};

// layOutOnce = false draws every text with QPainter::drawText, each anew.
void draw(QPainter &painter, const TicketPlugin &plugin, const TicketFields &fields,
          DrawCounts *counts = nullptr, bool layOutOnce = true);

// The bars (or modules) of a bar code with its top left at (0, 0), each a
// filled rectangle; empty when the data cannot be coded in the symbology.
// checkDigit adds the symbology's check digit (NW-7 and ITF only).
QList<QRectF> barcodeBars(BarcodeSymbology symbology, const QString &data, int module, int height,
                          bool checkDigit = false);

// The text as a text element draws it: digits made full-width when asked.
QString drawnText(const TicketElement &element, const QString &expanded);

} // namespace TicketRenderer
