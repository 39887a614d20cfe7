#pragma once
// The values a ticket of one stop is drawn with: the date text by the
// options' date mode, the time, the route number as a number and the stop's
// name, ticket number and place.

#include "model/Options.h"
#include "preview/TicketFields.h"

#include <QDateTime>

namespace mdlSeiriken {

// PrintDate: now as MM-DD-YYYY; RouteSetDate: the date held at the reset;
// FixedDate: the fixed date as it is stored (YYYY/MM/DD).
QString dateText(TicketDateMode mode, const QString &heldDate, const QString &fixedDate,
                 const QDateTime &now);

// HH:MM:SS, 24 hours.
QString timeText(const QDateTime &now);

// The number the route text reads as: its leading digits ("00123" is 123),
// 0 when it starts with none; capped at the 32-bit range.
qint32 routeNumberValue(const QString &routeText);

// Everything but the company index, which the console's list holds (left
// at -1): the stop `stopName` with `ticketNumber` at place nIndex.
TicketFields fields(const QString &stopName, qint16 ticketNumber, int nIndex,
                    const QString &routeNumber, const Options &options, const QString &heldDate,
                    const QDateTime &now);

} // namespace mdlSeiriken
