#include "preview/TicketPlugin.h"

namespace {

struct FieldName {
    const char *name;
    TicketTemplate::Field field;
    bool numeric;
};

constexpr FieldName Names[] = {
    {"stop", TicketTemplate::Field::Stop, false},
    {"date", TicketTemplate::Field::Date, false},
    {"time", TicketTemplate::Field::Time, false},
    {"route", TicketTemplate::Field::Route, true},
    {"ticket", TicketTemplate::Field::Ticket, true},
    {"order", TicketTemplate::Field::Order, true},
    {"company", TicketTemplate::Field::Company, false},
    {"companyNumber", TicketTemplate::Field::CompanyNumber, true},
};

QString number(qint64 value, int digits) {
    const QString magnitude = QString::number(value < 0 ? -value : value);
    const QString padded = magnitude.rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + padded : padded;
}

} // namespace

std::optional<TicketTemplate> TicketTemplate::parse(const QString &text) {
    TicketTemplate t;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            t.m_pieces.push_back({Field::Literal, literal, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            return std::nullopt;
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
            return std::nullopt;
        const QString body = text.mid(i + 1, end - i - 1);
        const qsizetype colon = body.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? body : body.left(colon);
        const FieldName *found = nullptr;
        for (const FieldName &n : Names)
            if (name == QLatin1String(n.name))
                found = &n;
        if (!found)
            return std::nullopt;
        int digits = 0;
        if (colon >= 0) {
            // "{route:03}": a number zero-padded to 1..9 digits.
            const QString format = body.mid(colon + 1);
            if (!found->numeric || format.size() != 2 || format.at(0) != QLatin1Char('0') ||
                format.at(1) < QLatin1Char('1') || format.at(1) > QLatin1Char('9'))
                return std::nullopt;
            digits = format.at(1).digitValue();
        }
        flush();
        t.m_pieces.push_back({found->field, QString(), digits});
        i = end;
    }
    flush();
    return t;
}

QString TicketTemplate::expand(const TicketFields &f, const QStringList &companies) const {
    QString out;
    for (const Piece &p : m_pieces) {
        switch (p.field) {
        case Field::Literal:
            out += p.text;
            break;
        case Field::Stop:
            out += f.stopName;
            break;
        case Field::Date:
            out += f.date;
            break;
        case Field::Time:
            out += f.time;
            break;
        case Field::Route:
            out += number(f.route, p.digits);
            break;
        case Field::Ticket:
            out += number(f.ticket, p.digits);
            break;
        case Field::Order:
            out += number(f.order, p.digits);
            break;
        case Field::Company:
            if (f.company >= 0 && f.company < companies.size())
                out += companies.at(f.company);
            break;
        case Field::CompanyNumber:
            out += number(f.company + 1, p.digits);
            break;
        }
    }
    return out;
}
