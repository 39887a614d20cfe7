#pragma once
// The board's cells are two bytes wide: a stop name reaches it whole only in
// double-byte characters. Open data and hand-made lists write digits, Latin
// letters, blanks, punctuation and katakana in their single-byte forms
// (高砂5丁目, JRアパート前, ﾊﾞｽ); these are their full-width forms.

#include <QString>

// The name with every single-byte character that has a full-width form in
// code page 932 replaced by it: ASCII letters, digits and punctuation
// (5 → ５, J → Ｊ, ( → （), the blank (→ U+3000) and half-width katakana with
// their sound marks (ﾊﾞ → バ, ｰ → ー, ｡ → 。). Everything else is kept.
QString toFullWidth(const QString &name);
