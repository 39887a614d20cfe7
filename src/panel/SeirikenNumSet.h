#pragma once
// The board's label numbering step with its error box.

#include "display/mdl418_000.h"

class Prompts;
class QWidget;

// Writes the label texts for the style; a failure shows the module's error box
// (owned by `owner`) and leaves the labels as far as they were written.
void SeirikenNumSet(SeirikenLabelSink &labels, qint16 style, qint16 zeroPad, Prompts &prompts,
                    QWidget *owner = nullptr);
