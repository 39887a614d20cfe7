#pragma once
// The text a segment-digit row shows for a value and its zero, fill and shift
// settings. Pure: no widget, no font.
#include <QString>
#include <QVariant>

namespace DegitText {

// True when the value is a number, or a text that reads as one (leading and
// trailing blanks allowed, as in " 0"); *number receives it.
bool readsAsNumber(const QVariant &value, double *number = nullptr);

// True when the value is a number type (not a text).
bool isNumberValue(const QVariant &value);

// The characters shown in the `keta` cells, right-aligned: zero rule by
// zeroMode, zero fill to fillZero digits (rounded half away from zero; a
// negative fillZero pads nothing), `shift` blanks appended, then the last
// `keta` characters kept.
QString display(const QVariant &value, int zeroMode, int fillZero, int shift, int keta);

} // namespace DegitText
