/*
 * Holds the decisions of the route operation as code that touches no window or port: keypad entry,
 * section parsing, cell contents, step targets, step sounds and messages. Apart from KeypadEntry,
 * which edits its own texts, the functions compute a result from their arguments and leave acting
 * on it to the caller. Cells, rows and fares count from 1, while the indexes in the options count
 * from 0, hence the + 1 where they meet.
 */
#include "route/RouteRules.h"

#include "base/AppError.h"

namespace RouteRules {

// Digits go to the text chosen last and are dropped once it is full. A selection key also clears
// its text, so choosing a field starts a new entry; other keys do nothing.
void KeypadEntry::press(int key) {
    if (key >= 0 && key <= 9) {
        QString &display = target == KeypadTarget::Route ? route : section;
        const int limit = target == KeypadTarget::Route ? MaxRouteDigits : MaxSectionDigits;
        if (display.size() < limit)
            display += QChar(u'0' + key);
    } else if (key == KeyRoute) {
        target = KeypadTarget::Route;
        route.clear();
    } else if (key == KeySection) {
        target = KeypadTarget::Section;
        section.clear();
    }
}

qint16 sectionFromText(const QString &text) {
    // The text holds at most three digits from the keypad or the lists; read
    // it as the leading number it starts with, as an empty text reads 0.
    qint64 value = 0;
    // Reading stops at the first other character: "12a" gives 12, while "-5" and "a1" give 0 and
    // so end as section 1.
    for (const QChar c : text.trimmed()) {
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9, which
        // the subtraction below needs.
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Returning inside the loop keeps the value small, so a long run of digits cannot
        // overflow.
        if (value > MaxSection)
            return MaxSection;
    }
    if (value <= 0)
        return 1;
    return static_cast<qint16>(value);
}

namespace {
bool validCell(int cellIndex) {
    return cellIndex >= 0 && cellIndex < CellCount;
}
bool validColumn(int columnIndex) {
    return columnIndex >= 0 && columnIndex < FareRow::FareCount;
}
} // namespace

// Fares come first and the information digits after them, so that on a shared cell the digit wins.
// Digits with an invalid cell index are skipped.
QList<CellWrite> displayWrites(const FareRow &row, int nIndex, const RouteState &route,
                               const InfoDigitsOptions &info, bool lateNight) {
    QList<CellWrite> writes;
    // A section below 1 would ask for fare 0, hence the lower bound; a section above CellCount
    // writes no fares at all.
    for (int k = std::max<int>(route.Section, 1); k <= CellCount; ++k) {
        const qint16 fare = row.fare(k);
        // -1 is passed on undoubled. Doubling happens in int, so 20000 becomes 40000, which a
        // qint16 could not hold.
        const int v = (lateNight && fare != -1) ? int(fare) * 2 : int(fare);
        writes.append({k, v});
    }
    if (info.StopOrder.Shown && validCell(info.StopOrder.CellIndex))
        writes.append({info.StopOrder.CellIndex + 1, info.StopOrderFromZero ? nIndex - 1 : nIndex});
    if (info.TicketNumber.Shown && validCell(info.TicketNumber.CellIndex))
        writes.append({info.TicketNumber.CellIndex + 1, int(row.TicketNumber)});
    if (info.RouteNumber.Shown && validCell(info.RouteNumber.CellIndex))
        writes.append({info.RouteNumber.CellIndex + 1, route.RouteNumber});
    // This shows the fare as stored, without the late-night doubling. Column index 0 means fare 1.
    if (info.DataValue.Shown && validCell(info.DataValue.CellIndex) &&
        validColumn(info.DataValueColumnIndex))
        writes.append({info.DataValue.CellIndex + 1, int(row.fare(info.DataValueColumnIndex + 1))});
    return writes;
}

// The last write to a cell wins. Slot 0 belongs to no cell, cells without a write keep an invalid
// QVariant, and at() throws for a number beyond CellCount.
std::array<QVariant, CellCount + 1> finalCells(const QList<CellWrite> &writes) {
    std::array<QVariant, CellCount + 1> cells;
    for (const CellWrite &w : writes)
        cells.at(static_cast<size_t>(w.cell)) = w.value;
    return cells;
}

std::optional<qint16> stepTarget(StepDirection direction, const RouteState &route) {
    const qint16 row = route.CurrentRow;
    if (direction == StepDirection::Back) {
        if (row <= 1)
            return std::nullopt;
        return static_cast<qint16>(row - 1);
    }
    // Forward ends at the file's last row or at the table's, so the step never leads past the
    // table.
    if (row == route.RowCount || row >= FareTable::Capacity)
        return std::nullopt;
    return static_cast<qint16>(row + 1);
}

std::optional<QString> stepSoundFile(const StepSoundOptions &options, const FareRow &row) {
    if (options.Rule == StepSoundRule::Always)
        return options.AlwaysFile;
    if (!validColumn(options.ColumnIndex))
        return std::nullopt;
    const qint16 v = row.fare(options.ColumnIndex + 1);
    // Values 1 to 3 pick entries 0 to 2 of ValueFiles; with any other value the step is silent.
    if (v < 1 || v > 3)
        return std::nullopt;
    return options.ValueFiles.at(static_cast<size_t>(v - 1));
}

QString heldTicketDate(TicketDateMode mode, const QString &fixedDate, const QDate &today) {
    if (mode == TicketDateMode::FixedDate)
        return fixedDate;
    return today.toString(QStringLiteral("MM-dd-yyyy"));
}

QString missingRouteMessage() {
    return QStringLiteral("指定した系統のデータがありません...");
}

// Only a missing file gets the message about the route; a missing folder has another number and
// shows its own description.
QString resetErrorMessage(int number, const QString &description) {
    return number == ErrNo::FileNotFound ? missingRouteMessage() : description;
}

} // namespace RouteRules
