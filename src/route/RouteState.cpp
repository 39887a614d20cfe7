/*
 * Turns the 1-based row and column numbers of the fare data into array indices and throws on a
 * number outside the table before anything is written.
 */
#include "route/RouteState.h"

#include "base/AppError.h"

#include <algorithm>

bool FareRow::isEmpty() const {
    return StopName.isEmpty() && TicketNumber == 0 &&
           std::all_of(Fares.begin(), Fares.end(), [](qint16 v) { return v == 0; });
}

const FareRow &FareTable::row(int r) const {
    if (r < 1 || r > Capacity)
        throw AppError(ErrNo::SubscriptOutOfRange);
    return m_rows[static_cast<size_t>(r - 1)];
}

FareRow &FareTable::at(int r) {
    if (r < 1 || r > Capacity)
        throw AppError(ErrNo::SubscriptOutOfRange);
    return m_rows[static_cast<size_t>(r - 1)];
}

void FareTable::ClearFareTable() {
    m_rows.fill(FareRow{});
}

void FareTable::SetFareCell(int row, int column, const QString &name) {
    if (column != 1)
        throw AppError(ErrNo::SubscriptOutOfRange);
    at(row).StopName = name;
}

void FareTable::SetFareCell(int row, int column, qint16 value) {
    if (column < 2 || column > ColumnCount)
        throw AppError(ErrNo::SubscriptOutOfRange);
    // The column has passed its check and at() checks the row, so a throw leaves the table as it
    // was.
    FareRow &target = at(row);
    // Column 3 lands in Fares[0] and column 152 in Fares[149], hence the shift by 3.
    if (column == 2)
        target.TicketNumber = value;
    else
        target.Fares[static_cast<size_t>(column - 3)] = value;
}
