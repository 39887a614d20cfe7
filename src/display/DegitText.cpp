/*
 * Turns a value into the characters of a digit row in fixed steps: the zero rule may replace the
 * value, then it becomes text with or without zero fill, then blanks are appended and the left end
 * is cut. The order matters, since a value blanked by the zero rule no longer reads as a number
 * and so is not filled with zeros.
 */
#include "display/DegitText.h"

#include <cmath>
#include <limits>

namespace DegitText {

bool isNumberValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool readsAsNumber(const QVariant &value, double *number) {
    double d = 0;
    bool ok = false;
    if (isNumberValue(value)) {
        d = value.toDouble(&ok);
    } else if (value.canConvert<QString>()) {
        const QString t = value.toString().trimmed();
        if (!t.isEmpty())
            d = t.toDouble(&ok);
    }
    // Texts such as "inf" or "nan" can convert, so they are refused here; *number is then left
    // untouched.
    if (!ok || !std::isfinite(d))
        return false;
    if (number)
        *number = d;
    return true;
}

namespace {

// An invalid QVariant counts as empty too, since its toString() is empty.
bool isEmptyText(const QVariant &value) {
    return !isNumberValue(value) && value.toString().isEmpty();
}

bool equals(const QVariant &value, double target) {
    double d;
    return readsAsNumber(value, &d) && d == target;
}

// A number in its plain decimal form: whole numbers without a fraction or an
// exponent, others with as many digits as they need.
QString plain(double d) {
    // Below 1e18 a whole number fits qint64. Larger ones take the path below, where the decimal
    // point stops the removal of zeros.
    if (d == std::trunc(d) && std::fabs(d) < 1e18)
        return QString::number(qint64(d));
    QString s = QString::number(d, 'f', 15);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString asText(const QVariant &value) {
    if (isNumberValue(value))
        return plain(value.toDouble());
    return value.toString();
}

} // namespace

QString display(const QVariant &in, int zeroMode, int fillZero, int shift, int keta) {
    QVariant value = in;
    switch (zeroMode) {
    case 0:
        if (equals(value, 0) || isEmptyText(value))
            value = QString();
        break;
    case 1:
        if (equals(value, 0) || isEmptyText(value))
            value = 0;
        break;
    case 2:
        // The branches exclude each other, so a -1 turned into 0 is shown and not blanked as an
        // original 0 is.
        if (equals(value, -1))
            value = 0;
        else if (equals(value, 0))
            value = QString();
        break;
    case 3:
        if (equals(value, -1) || equals(value, 0) || isEmptyText(value))
            value = 0;
        break;
    default:
        break;
    }

    QString text;
    double d;
    if (fillZero > 0 && readsAsNumber(value, &d)) {
        const double r = std::round(d); // half away from zero
        // The sign is taken after rounding: -0.4 gives "0" without a minus. With fillZero 3, -3
        // gives "-003", the minus not counted as a digit.
        const bool negative = r < 0;
        QString digits = plain(std::fabs(r));
        if (digits.size() < fillZero)
            digits.prepend(QString(fillZero - digits.size(), QLatin1Char('0')));
        text = negative ? QLatin1Char('-') + digits : digits;
    } else {
        text = asText(value);
    }

    if (keta <= 0)
        return QString();
    // Blanks beyond the row only push everything out of it.
    if (shift >= 1)
        text.append(QString(qMin(shift, keta), QLatin1Char(' ')));
    // "123" with shift 1 in three cells becomes "123 " and then "23 ".
    if (text.size() > keta)
        text = text.right(keta);
    return text;
}

} // namespace DegitText
