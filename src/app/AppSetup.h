#pragma once
// What the program sets up on its QApplication before the windows are made:
// the style, Qt's own texts in Japanese, the font substitutions and the
// application font, and the style's pictures. Benchmarks start the program
// through the same step, so they measure what a user starts.

void prepareApplication();

// Once the windows are built and shown, before their first paint, where the
// fonts were read meanwhile (readFontsMeanwhile): a family given out that is
// not the installed one is mended on every control that was given it.
void settleExpectedFonts();
