#pragma once
// The settings file stores its texts in code page 932. A box whose text has
// letters that code page cannot hold says so in a plain line at its right
// end: the settings file gets '?' for them (the program itself keeps the
// text as typed beside it, see settings/UnicodeTexts).

class QLineEdit;

// Adds the line to the box; it shows whenever the box's text cannot be stored.
void markUnstorableText(QLineEdit *box);
