#pragma once
// The values a ticket is drawn with.

#include <QString>

struct TicketFields {
    QString stopName;
    QString date;
    QString time;
    qint32 route = 0;
    qint16 ticket = 0;
    qint16 order = 0;
    qint16 company = -1; // index in the company list, -1 = none chosen
};
