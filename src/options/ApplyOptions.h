#pragma once
// Applying the visual options to the board, and the start-up defaults step.
// Most options are read where they act (a sound when it plays, a folder when
// a route loads); these live as properties of the board's controls, so they
// are copied there when the options dialog's OK is pressed, after a settings
// file is read, and once at start-up.

#include "model/Options.h"

class BacklightGroup;
class Form1;
class K_Degit;

namespace ApplyOptions {

// The three digit colours on one segment-digit control, back, unlit, lit.
void setDigitColours(K_Degit &cell, const Options &options);

// SetProp: the ticket-number labels (shown or not, numbering, colour of the
// selected backlight), the three digit colours on the twelve fare cells and
// both clock cells, the eight stop-name properties, then the selected
// backlight state once more (its panel picture and label colour).
void SetProp(const Options &options, Form1 &panel, BacklightGroup &backlight);

// InitPanelDefaults: the labels shown, their three colours, the built-in
// picture on the board and in its three holders, then SetProp.
void InitPanelDefaults(Options &options, Form1 &panel, BacklightGroup &backlight);

} // namespace ApplyOptions
