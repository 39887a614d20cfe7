#pragma once
// Where a Japanese caption or note breaks onto further lines, as a Japanese
// reader expects: at the full-width blanks the caption holds, then after a
// particle or a punctuation mark, never before a closing mark, a small kana
// or a long-vowel mark, never inside a run of Latin letters or digits; and
// the last line is never a lone closing syllable (「ん。」, 「ださい。」): the
// line before it gives it more.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace CaptionBreak {

// The width of a piece of text (in pixels, or any unit `width` is in).
using Measure = std::function<qreal(QStringView)>;

// The shortest last line a text of several lines keeps, in characters.
constexpr int MinLastLine = 5;

// The lines of `text` within `width`. The full-width blank U+3000 and a line
// feed always break, and are not part of any line; a piece that fits nowhere
// (a single character wider than `width`) stands on a line of its own.
QStringList lines(const QString &text, qreal width, const Measure &measure);

} // namespace CaptionBreak
