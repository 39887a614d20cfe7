/*
 * Turns fare CSV bytes into rows plus a list of problems, and rows back into CSV text. parse
 * settles one encoding for the whole input, then takes a line at a time: decode it, split it into
 * fields, check the values into a row. A bad number is reported and skipped while the reading goes
 * on, so one pass can name many faults, and callers have to look at the problems before they rely
 * on the rows. write produces text that parse reads back, quoted by the rules splitLine undoes.
 */
#include "FareCsv.h"

#include "CsvReader.h"

#include "base/ByteString.h"

#include <limits>

namespace FareCsv {

namespace {

// Wraps a field that holds a comma, a quote or white space at either end, and doubles the quotes
// inside: A"B becomes "A""B".
QString quoted(const QString &field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        field.trimmed() == field)
        return field;
    QString inner = field;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Goes through int so that 40000 fails the range test instead of being wrapped by the cast. *value
// is written on success only.
bool parseInt16(const QString &text, qint16 *value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return false;
    *value = static_cast<qint16>(v);
    return true;
}

} // namespace

// One walk over the line with a flag for being inside quotes. The line a, "b,""c""",d gives the
// fields a then b,"c" then d. The last field is added after the loop, so a trailing comma yields
// an empty field and the result always has at least one entry.
QStringList splitLine(const QString &line, bool *ok) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool blank = true; // the field holds only white space so far
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    // blank stays false here, so text after the closing quote joins the field:
                    // "a"b gives ab.
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && blank) {
            // Only white space came before this quote, and clearing drops it. A quote further into
            // a field, as in 5"6, is plain text.
            field.clear();
            inQuotes = true;
            blank = false;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            blank = true;
        } else {
            field += c;
            blank = blank && c.isSpace();
        }
    }
    fields << field;
    if (ok)
        *ok = !inQuotes;
    return fields;
}

ParseResult parse(const QByteArray &bytes) {
    ParseResult result;
    // The text is UTF-8 when it says so by a byte-order mark or is valid
    // UTF-8 throughout; else Shift-JIS. Lines are decoded one at a time (a
    // line feed is never part of a Shift-JIS character).
    qsizetype pos = 0;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf8 = bom || firstInvalidUtf8(bytes) < 0;
    result.encoding = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Shift-JIS");
    if (bom)
        pos = 3;
    bool undecodable = false;
    bool headerSeen = false;
    bool stopped = false;
    auto problem = [&](int lineNo, const QString &what) {
        // The call after the 1000th problem adds the closing entry and sets stopped. The line in
        // hand is still worked to its end, but its further problems are dropped because stopped is
        // set.
        if (result.problems.size() == MaxProblems) {
            result.problems << Problem{lineNo, QStringLiteral("more than %1 problems; the rest "
                                                              "are not read")
                                                   .arg(MaxProblems)};
            stopped = true;
        } else if (!stopped) {
            result.problems << Problem{lineNo, what};
        }
    };
    // Blank lines and the header count too, so lineNo matches what an editor shows.
    for (int lineNo = 1; pos < bytes.size() && !stopped; ++lineNo) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        QByteArrayView raw = QByteArrayView(bytes).sliced(pos, end - pos);
        // For a last line without a line feed this lands one past the size, which ends the loop.
        pos = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Tested on the raw bytes, before the line is decoded or split.
        if (raw.size() > CsvReader::MaxRecordBytes) {
            problem(lineNo, QStringLiteral("the line is longer than %1 MiB")
                                .arg(CsvReader::MaxRecordBytes / (1024 * 1024)));
            break;
        }
        const QString line = utf8 ? QString::fromUtf8(raw) : Cp932::decode(raw.toByteArray());
        if (line.contains(QChar::ReplacementCharacter))
            undecodable = true;
        if (line.trimmed().isEmpty())
            continue;
        // The first line that is not blank is taken as the header whatever it says; columns are
        // known by position alone.
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        // Tested before the row is added: 32767 rows are accepted and the next line that is not
        // blank is refused, while blank lines after them do no harm.
        if (result.rows.size() == std::numeric_limits<qint16>::max()) {
            problem(lineNo, QStringLiteral("more than %1 rows; a fare data file holds at most %1")
                                .arg(std::numeric_limits<qint16>::max()));
            break;
        }
        bool ok = true;
        // Lines were cut at each line feed already, so a quoted field cannot run on into the next
        // line.
        const QStringList fields = splitLine(line, &ok);
        if (!ok)
            problem(lineNo, QStringLiteral("unterminated quoted field"));
        for (const QString &f : fields)
            if (f.size() > CsvReader::MaxFieldBytes) {
                problem(lineNo, QStringLiteral("a field is longer than %1 MiB")
                                    .arg(CsvReader::MaxFieldBytes / (1024 * 1024)));
                break;
            }
        FareRow row;
        row.StopName = fields.value(0).trimmed();
        if (!Cp932::canEncode(row.StopName))
            problem(lineNo, QStringLiteral("stop name \"%1\" has characters without a Shift-JIS "
                                           "form")
                                .arg(row.StopName.left(64)));
        else if (LenB_ASCII(row.StopName) > std::numeric_limits<quint16>::max())
            problem(lineNo, QStringLiteral("stop name is longer than 65535 bytes"));
        if (fields.size() < 2 || fields.at(1).trimmed().isEmpty())
            row.TicketNumber = 0;
        else if (!parseInt16(fields.at(1), &row.TicketNumber))
            problem(lineNo,
                    QStringLiteral("ticket number \"%1\" is not an integer from -32768 to 32767")
                        .arg(fields.at(1).trimmed().left(64)));
        if (fields.size() > 2 + FareRow::FareCount)
            problem(lineNo, QStringLiteral("%1 fare values; at most %2")
                                .arg(fields.size() - 2)
                                .arg(FareRow::FareCount));
        // Field 2 goes to Fares[0] and is called fare 1 in messages. Empty fields and fields past
        // the end of a short line leave their fare untouched.
        for (qsizetype k = 2; k < fields.size() && k < 2 + FareRow::FareCount; ++k) {
            const QString value = fields.at(k).trimmed();
            if (value.isEmpty())
                continue;
            if (!parseInt16(value, &row.Fares[static_cast<size_t>(k - 2)]))
                problem(lineNo, QStringLiteral("fare %1 \"%2\" is not an integer from -32768 to "
                                               "32767")
                                    .arg(k - 1)
                                    .arg(value.left(64)));
        }
        result.rows << row;
    }
    // One entry stands for the whole file, placed first and added even when the problem list is
    // full.
    if (undecodable)
        result.problems.prepend(Problem{0, QStringLiteral("text is neither UTF-8 nor Shift-JIS")});
    if (!headerSeen)
        result.problems << Problem{0, QStringLiteral("no header line")};
    return result;
}

QByteArray write(const QList<FareRow> &rows) {
    int columns = 1;
    // Each row is searched from the right and only beyond the widest column found so far. With
    // last non-zero fares at 3, 7 and 5, columns goes 1, 3, 7 and stays 7.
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
