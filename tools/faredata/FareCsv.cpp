#include "FareCsv.h"

#include "base/ByteString.h"

#include <QStringDecoder>

#include <limits>

namespace FareCsv {

namespace {

QString decodeText(const QByteArray &bytes, QString *encoding) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encoding = QStringLiteral("UTF-8");
        return QString::fromUtf8(bytes.mid(3));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        *encoding = QStringLiteral("UTF-8");
        return text;
    }
    *encoding = QStringLiteral("Shift-JIS");
    return Cp932::decode(bytes);
}

QString quoted(const QString &field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        field.trimmed() == field)
        return field;
    QString inner = field;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool parseInt16(const QString &text, qint16 *value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return false;
    *value = static_cast<qint16>(v);
    return true;
}

} // namespace

QStringList splitLine(const QString &line, bool *ok) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            inQuotes = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    if (ok)
        *ok = !inQuotes;
    return fields;
}

ParseResult parse(const QByteArray &bytes) {
    ParseResult result;
    const QString text = decodeText(bytes, &result.encoding);
    if (text.contains(QChar::ReplacementCharacter))
        result.problems << Problem{0, QStringLiteral("text is neither UTF-8 nor Shift-JIS")};
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool headerSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        auto problem = [&](const QString &what) { result.problems << Problem{lineNo, what}; };
        bool ok = true;
        const QStringList fields = splitLine(line, &ok);
        if (!ok)
            problem(QStringLiteral("unterminated quoted field"));
        FareRow row;
        row.StopName = fields.value(0).trimmed();
        if (!Cp932::canEncode(row.StopName))
            problem(QStringLiteral("stop name \"%1\" has characters without a Shift-JIS form")
                        .arg(row.StopName));
        else if (LenB_ASCII(row.StopName) > std::numeric_limits<quint16>::max())
            problem(QStringLiteral("stop name is longer than 65535 bytes"));
        if (fields.size() < 2 || fields.at(1).trimmed().isEmpty())
            row.TicketNumber = 0;
        else if (!parseInt16(fields.at(1), &row.TicketNumber))
            problem(QStringLiteral("ticket number \"%1\" is not an integer from -32768 to 32767")
                        .arg(fields.at(1).trimmed()));
        if (fields.size() > 2 + FareRow::FareCount)
            problem(QStringLiteral("%1 fare values; at most %2")
                        .arg(fields.size() - 2)
                        .arg(FareRow::FareCount));
        for (qsizetype k = 2; k < fields.size() && k < 2 + FareRow::FareCount; ++k) {
            const QString value = fields.at(k).trimmed();
            if (value.isEmpty())
                continue;
            if (!parseInt16(value, &row.Fares[static_cast<size_t>(k - 2)]))
                problem(QStringLiteral("fare %1 \"%2\" is not an integer from -32768 to 32767")
                            .arg(k - 1)
                            .arg(value));
        }
        result.rows << row;
    }
    if (!headerSeen)
        result.problems << Problem{0, QStringLiteral("no header line")};
    if (result.rows.size() > std::numeric_limits<qint16>::max())
        result.problems << Problem{0, QStringLiteral("%1 rows; a fare data file holds at most "
                                                     "32767")
                                          .arg(result.rows.size())};
    return result;
}

QByteArray write(const QList<FareRow> &rows) {
    int columns = 1;
    for (const FareRow &row : rows)
        for (int k = FareRow::FareCount; k > columns; --k)
            if (row.fare(k) != 0) {
                columns = k;
                break;
            }
    QString out = QStringLiteral("停留所名,整理券番号");
    for (int k = 1; k <= columns; ++k)
        out += QStringLiteral(",運賃%1").arg(k);
    out += QLatin1Char('\n');
    for (const FareRow &row : rows) {
        out += quoted(row.StopName) + QLatin1Char(',') + QString::number(row.TicketNumber);
        for (int k = 1; k <= columns; ++k)
            out += QLatin1Char(',') + QString::number(row.fare(k));
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace FareCsv
