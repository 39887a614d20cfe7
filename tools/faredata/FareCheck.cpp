/*
 * Reports how a reset would treat a fare file, for sections 1 to 300, and what is wrong with its
 * contents. The device is read once, and the verdict for each section is then worked out from that
 * one reading. Neighbouring sections with equal verdicts share a line, after which come the faults
 * of the rows themselves. The problems flag collects the serious results along the way.
 */
#include "FareCheck.h"

#include "base/AppError.h"
#include "route/DataIo.h"

namespace FareCheck {

namespace {

// The highest section a reset takes (the entered number is capped there).
constexpr int kMaxSection = 300;

// Expects an unbroken range with first not above last, as the loop in checkFareFile delivers it.
QString sections(int first, int last) {
    if (first == 1 && last == kMaxSection)
        return QStringLiteral("every section");
    if (first == last)
        return QStringLiteral("section %1").arg(first);
    return QStringLiteral("sections %1 to %2").arg(first).arg(last);
}

QString outcome(const DataIo::ResetVerdict &v, const QString &which) {
    switch (v.result) {
    case DataIo::LoadResult::Accepted:
        return QStringLiteral("a reset accepts %1").arg(which);
    case DataIo::LoadResult::RefusedNoRows:
        // Both texts are filled in by one call, so a percent sign in the message is not taken for
        // a placeholder.
        return QStringLiteral("a reset refuses %1: no rows (\"%2\")")
            .arg(which, DataIo::noRowsMessage());
    case DataIo::LoadResult::RefusedSection:
        return QStringLiteral("a reset refuses %1: no row follows the section").arg(which);
    case DataIo::LoadResult::Failed:
        break;
    }
    return QStringLiteral("a reset fails for %1 with error %2 (%3)")
        .arg(which)
        .arg(v.error)
        .arg(AppError::describe(v.error));
}

// Decides where a run of sections ends, so a different error number or row count starts a new line
// even when the result is the same.
bool same(const DataIo::ResetVerdict &a, const DataIo::ResetVerdict &b) {
    return a.result == b.result && a.error == b.error && a.rowCount == b.rowCount;
}

} // namespace

Report checkFareFile(QIODevice &device) {
    Report report;
    const DataIo::FareReading reading = DataIo::readFareFile(device, std::nullopt);
    if (reading.countRead)
        report.lines << QStringLiteral("row count %1").arg(reading.rowCount);
    else
        report.lines << QStringLiteral("the file is too short to hold a row count");

    bool accepts = false;
    int first = 1;
    DataIo::ResetVerdict run = DataIo::resetVerdict(reading, 1);
    // The loop goes one past the last section to write out the final run. If sections 1 to 5 are
    // accepted and the rest refused, s = 6 writes the first run and s = 301 writes "sections 6 to
    // 300".
    for (int s = 2; s <= kMaxSection + 1; ++s) {
        const DataIo::ResetVerdict next =
            s <= kMaxSection ? DataIo::resetVerdict(reading, qint16(s)) : DataIo::ResetVerdict{};
        if (s <= kMaxSection && same(next, run))
            continue;
        report.lines << outcome(run, sections(first, s - 1));
        accepts = accepts || run.result == DataIo::LoadResult::Accepted;
        report.problems = report.problems || run.result == DataIo::LoadResult::Failed;
        first = s;
        run = next;
    }
    // A refusal for some sections is normal, but a file that no section accepts is a problem even
    // without a failure.
    if (!accepts)
        report.problems = true;

    for (int r : reading.badNames)
        report.lines << QStringLiteral("row %1: the stop name is not valid Shift-JIS").arg(r);
    // Without a row count the first line of the report has already said the file is too short, so
    // no row is named here.
    if (reading.countRead && reading.error != 0) {
        report.lines << QStringLiteral("row %1 of %2 is %3 at byte %4")
                            .arg(reading.errorRow)
                            .arg(reading.rowCount)
                            .arg(reading.error == ErrNo::InputPastEnd
                                     ? QStringLiteral("cut short")
                                     : QStringLiteral("unreadable"))
                            .arg(reading.errorOffset);
    }
    if (reading.rowCount > FareTable::Capacity)
        report.lines << QStringLiteral("%1 rows; a reset reads only the first %2 and then fails")
                            .arg(reading.rowCount)
                            .arg(FareTable::Capacity);
    report.problems = report.problems || !reading.badNames.isEmpty() || reading.error != 0 ||
                      reading.rowCount > FareTable::Capacity;
    return report;
}

} // namespace FareCheck
