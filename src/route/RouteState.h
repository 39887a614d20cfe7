#pragma once
// The loaded route: the fare table of 301 rows and what the rest of the
// program knows about the route (number, starting section, rows, current row).

#include <QString>
#include <QtGlobal>
#include <array>

struct FareRow {
    static constexpr int FareCount = 150;

    QString StopName;
    qint16 TicketNumber = 0;
    std::array<qint16, FareCount> Fares{}; // Fares[0] is fare column 1

    // Fare column k, 1-based as in the data (k = 1..150).
    qint16 fare(int k) const { return Fares.at(static_cast<size_t>(k - 1)); }
    bool isEmpty() const;
};

class FareTable {
public:
    static constexpr int Capacity = 301;
    static constexpr int ColumnCount = 2 + FareRow::FareCount; // name, ticket, fares

    FareTable() = default;

    // Row r, 1-based (r = 1..301). Out of range throws error 9.
    const FareRow &row(int r) const;

    // Every row back to an empty name, ticket number 0 and 150 zeros.
    void ClearFareTable();

    // Column 1 is the stop name, column 2 the ticket number, columns 3..152
    // the fares 1..150. A row outside 1..301 or a column outside 1..152, or
    // a value of the wrong kind for the column, throws error 9 and writes
    // nothing.
    void SetFareCell(int row, int column, const QString &name);
    void SetFareCell(int row, int column, qint16 value);

private:
    FareRow &at(int r);
    std::array<FareRow, Capacity> m_rows;
};

struct RouteState {
    QString RouteNumber;   // as entered, leading zeros kept; empty before the first reset
    qint16 Section = 0;    // 1..300 after a reset
    qint16 RowCount = 0;   // rows of the file last opened by a reset
    qint16 CurrentRow = 1; // the row shown now, 1-based
};
