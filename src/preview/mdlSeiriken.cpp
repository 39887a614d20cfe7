/*
 * Gathers what a ticket shows for one stop. The parts meet in fields(), which passes the same
 * `now` to the date and the time, so both come from one moment, and turns the route text into a
 * number. Nothing is kept between calls.
 */
#include "preview/mdlSeiriken.h"

#include <limits>

namespace mdlSeiriken {

QString dateText(TicketDateMode mode, const QString &heldDate, const QString &fixedDate,
                 const QDateTime &now) {
    switch (mode) {
    case TicketDateMode::RouteSetDate:
        return heldDate;
    case TicketDateMode::FixedDate:
        return fixedDate;
    case TicketDateMode::PrintDate:
        break;
    }
    return now.date().toString(QStringLiteral("MM-dd-yyyy"));
}

QString timeText(const QDateTime &now) {
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

qint32 routeNumberValue(const QString &routeText) {
    qint64 value = 0;
    for (const QChar c : routeText.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + c.digitValue();
        // Checked after each digit, so value is at most 2147483647 before the next multiplication
        // and the qint64 cannot overflow. "9999999999" passes the limit at its tenth digit and
        // gives the cap.
        if (value > std::numeric_limits<qint32>::max())
            return std::numeric_limits<qint32>::max();
    }
    return static_cast<qint32>(value);
}

TicketFields fields(const QString &stopName, qint16 ticketNumber, int nIndex,
                    const QString &routeNumber, const Options &options, const QString &heldDate,
                    const QDateTime &now) {
    TicketFields f;
    f.stopName = stopName;
    f.date = dateText(options.TicketDate, heldDate, options.TicketFixedDate, now);
    f.time = timeText(now);
    f.route = routeNumberValue(routeNumber);
    f.ticket = ticketNumber;
    f.order = static_cast<qint16>(nIndex);
    return f;
}

} // namespace mdlSeiriken
