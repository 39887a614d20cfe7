#pragma once
// The settings file stores its texts in code page 932. A box whose text has
// letters that code page cannot hold says so in a plain line at its right
// end, so the user knows before the settings are saved.

class QLineEdit;

// Adds the line to the box; it shows whenever the box's text cannot be stored.
void markUnstorableText(QLineEdit *box);
