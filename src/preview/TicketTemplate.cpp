/*
 * Parses the text patterns of a ticket plug-in and fills them in for one stop. parse() cuts a
 * pattern into literal pieces and placeholders and checks names, widths and format version there,
 * so that expand() meets just pieces it can write out. expand() walks the pieces in order and adds
 * up the text, reading date and time parts from the strings in the fields. A bad pattern is
 * refused with a message, while a date part, time part or company that cannot be resolved yields
 * empty text or a number such as 0.
 */
#include "preview/TicketPlugin.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

struct FieldName {
    const char *name;
    TicketTemplate::Field field;
    bool numeric; // takes a zero-padded width, "{route:03}"
    int version;  // the first format that knows it
};

// Names are compared exactly, so case tells mm, the month, from MM, the minute. A new row needs
// the format version that brings it in, or older formats would accept it too.
constexpr FieldName Names[] = {
    {"stop", TicketTemplate::Field::Stop, false, 1},
    {"date", TicketTemplate::Field::Date, false, 1},
    {"time", TicketTemplate::Field::Time, false, 1},
    {"route", TicketTemplate::Field::Route, true, 1},
    {"ticket", TicketTemplate::Field::Ticket, true, 1},
    {"order", TicketTemplate::Field::Order, true, 1},
    {"company", TicketTemplate::Field::Company, false, 1},
    {"companyNumber", TicketTemplate::Field::CompanyNumber, true, 1},
    {"yyyy", TicketTemplate::Field::Year, false, 2},
    {"mm", TicketTemplate::Field::Month2, false, 2},
    {"dd", TicketTemplate::Field::Day2, false, 2},
    {"m", TicketTemplate::Field::Month, true, 2},
    {"d", TicketTemplate::Field::Day, true, 2},
    {"era", TicketTemplate::Field::Era, false, 2},
    {"HH", TicketTemplate::Field::Hour2, false, 2},
    {"MM", TicketTemplate::Field::Minute2, false, 2},
    {"companyCode", TicketTemplate::Field::CompanyCode, true, 2},
};

QString number(qint64 value, int digits) {
    // The sign stands outside the width and longer numbers are not cut: with 3 digits -5 gives
    // -005 and 1234 stays 1234. A width of 0 pads nothing.
    const QString magnitude = QString::number(value < 0 ? -value : value);
    const QString padded = magnitude.rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + padded : padded;
}

// The date in either form the ticket is given it: month-day-year with dashes
// (the print date and the date held at the reset) or year/month/day with
// slashes (the fixed date). Invalid when it is neither.
QDate dateOf(const QString &text) {
    // The pattern checks the shape and QDate the calendar, so 2-30-2024 matches and still comes
    // out invalid.
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QString t = text.trimmed();
    if (const auto m = mdy.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (const auto m = ymd.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

// HH:MM:SS or HH:MM.
QTime timeOf(const QString &text) {
    static const QRegularExpression hms(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = hms.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Without seconds the third capture is empty and toInt() makes it 0. An hour such as 25
    // matches but gives an invalid time.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// "令和8年"; the first year of an era is 元年. Empty before 1873, when the
// calendar began to be counted this way.
QString eraText(const QDate &date) {
    struct Era {
        int year, month, day;
        const char16_t *name;
    };
    static constexpr Era Eras[] = {{2019, 5, 1, u"令和"},
                                   {1989, 1, 8, u"平成"},
                                   {1926, 12, 25, u"昭和"},
                                   {1912, 7, 30, u"大正"},
                                   {1873, 1, 1, u"明治"}};
    if (!date.isValid())
        return {};
    // Newest first, so the first era begun by the date is the right one: 2019-04-30 lies before
    // the first entry and becomes 平成31年, from 2019 - 1989 + 1.
    for (const Era &e : Eras) {
        if (date < QDate(e.year, e.month, e.day))
            continue;
        // Meiji counts from 1868, though its days before 1873 are not solar.
        const int first = e.year == 1873 ? 1868 : e.year;
        // The starting year itself counts as 1; the earliest year covered gives 1873 - 1868 + 1 =
        // 6.
        const int year = date.year() - first + 1;
        return QString::fromUtf16(e.name) +
               (year == 1 ? QStringLiteral("元") : QString::number(year)) + QStringLiteral("年");
    }
    return {};
}

// The caller has already read the parts of a date or time that may be invalid; valid keeps such
// values off the ticket.
QString twoDigits(int value, bool valid) {
    return valid ? number(value, 2) : QString();
}

} // namespace

std::optional<TicketTemplate> TicketTemplate::parse(const QString &text, int formatVersion,
                                                    QString *error) {
    auto refuse = [&](const QString &why) -> std::optional<TicketTemplate> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    TicketTemplate t;
    QString literal;
    // Joins the literal characters gathered so far into one piece. It runs before each placeholder
    // is stored and at the end, which keeps the pieces in the order of the pattern.
    auto flush = [&] {
        if (!literal.isEmpty())
            t.m_pieces.push_back({Field::Literal, literal, 0});
        literal.clear();
    };
    // Braces are read from left to right, doubled ones first: {{{stop}}} gives a literal {, the
    // stop and a literal }.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            return refuse(QStringLiteral("a lone \"}\" (write \"}}\" for a brace)"));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0)
            return refuse(QStringLiteral("a \"{\" without its \"}\" (write \"{{\" for a brace)"));
        const QString body = text.mid(i + 1, end - i - 1);
        const qsizetype colon = body.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? body : body.left(colon);
        const FieldName *found = nullptr;
        for (const FieldName &n : Names)
            if (name == QLatin1String(n.name))
                found = &n;
        if (!found)
            return refuse(QStringLiteral("unknown placeholder {%1}").arg(body));
        if (found->version > formatVersion)
            return refuse(QStringLiteral("the placeholder {%1} needs \"version\": %2")
                              .arg(name)
                              .arg(found->version));
        int digits = 0;
        if (colon >= 0) {
            // "{route:03}": a number zero-padded to 1..9 digits.
            const QString format = body.mid(colon + 1);
            // Exactly two characters pass, 0 and a digit from 1 to 9: {route:3}, {route:10} and
            // {route:} are refused, as is {stop:03}.
            if (!found->numeric || format.size() != 2 || format.at(0) != QLatin1Char('0') ||
                format.at(1) < QLatin1Char('1') || format.at(1) > QLatin1Char('9'))
                return refuse(found->numeric
                                  ? QStringLiteral("{%1}: a width is :01 to :09").arg(body)
                                  : QStringLiteral("{%1}: {%2} takes no width").arg(body, name));
            digits = format.at(1).digitValue();
        }
        flush();
        t.m_pieces.push_back({found->field, QString(), digits});
        i = end;
    }
    flush();
    return t;
}

QString TicketTemplate::expand(const TicketFields &fields, const TicketPlugin &plugin) const {
    return expand(fields, plugin.companies, plugin.companyCodes);
}

QString TicketTemplate::expand(const TicketFields &f, const QStringList &companies,
                               const QList<qint32> &companyCodes) const {
    using TicketPluginCaps::MaxDrawnCharacters;
    // Parsed on first use and kept, an invalid result included, so a pattern without date parts
    // costs no matching and several parts share one.
    std::optional<QDate> date;
    std::optional<QTime> time;
    auto day = [&]() -> const QDate & {
        if (!date)
            date = dateOf(f.date);
        return *date;
    };
    auto clock = [&]() -> const QTime & {
        if (!time)
            time = timeOf(f.time);
        return *time;
    };
    // Each piece is added only as far as the text can still be drawn (one
    // unit more, so that a character of two units is never cut in half).
    QString out;
    // A character takes at most two units, so this limit has room for each one that can be drawn,
    // and the last loop cuts to the exact count. With a maximum of 10, the tenth character starts
    // at unit 18 at the latest, so a pair split at unit 20 lies past it.
    auto add = [&](const QString &text) {
        out += QStringView(text).left(qMax<qsizetype>(0, 2 * MaxDrawnCharacters - out.size()));
    };
    for (const Piece &p : m_pieces) {
        if (out.size() >= 2 * MaxDrawnCharacters)
            break;
        switch (p.field) {
        case Field::Literal:
            add(p.text);
            break;
        case Field::Stop:
            add(f.stopName);
            break;
        case Field::Date:
            // Goes in as given, even when dateOf() cannot read it.
            add(f.date);
            break;
        case Field::Time:
            add(f.time);
            break;
        case Field::Route:
            add(number(f.route, p.digits));
            break;
        case Field::Ticket:
            add(number(f.ticket, p.digits));
            break;
        case Field::Order:
            add(number(f.order, p.digits));
            break;
        case Field::Company:
            // company is an index from 0; outside the list no name is added, while the number
            // below is still written as index + 1.
            if (f.company >= 0 && f.company < companies.size())
                add(companies.at(f.company));
            break;
        case Field::CompanyNumber:
            add(number(f.company + 1, p.digits));
            break;
        case Field::Year:
            if (day().isValid())
                add(number(day().year(), 4));
            break;
        case Field::Month2:
            add(twoDigits(day().month(), day().isValid()));
            break;
        case Field::Day2:
            add(twoDigits(day().day(), day().isValid()));
            break;
        case Field::Month:
            // Unpadded unless a width is asked for: May is 5 with {m}, but 05 with {m:02} or {mm}.
            if (day().isValid())
                add(number(day().month(), p.digits));
            break;
        case Field::Day:
            if (day().isValid())
                add(number(day().day(), p.digits));
            break;
        case Field::Era:
            add(eraText(day()));
            break;
        case Field::Hour2:
            add(twoDigits(clock().hour(), clock().isValid()));
            break;
        case Field::Minute2:
            add(twoDigits(clock().minute(), clock().isValid()));
            break;
        case Field::CompanyCode:
            // A company without a code counts as 0, so the place is still filled: {companyCode:03}
            // gives 000.
            add(number(
                f.company >= 0 && f.company < companyCodes.size() ? companyCodes.at(f.company) : 0,
                p.digits));
            break;
        }
    }
    // Up to the last character drawn, counted in characters, not in units.
    qsizetype units = 0;
    // A high surrogate and the unit after it count as one character, so the cut does not fall
    // inside a pair.
    for (int n = 0; n < MaxDrawnCharacters && units < out.size(); ++n)
        units += out.at(units).isHighSurrogate() && units + 1 < out.size() ? 2 : 1;
    out.truncate(units);
    return out;
}
