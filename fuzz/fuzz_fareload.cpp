// The whole fare load of a reset on any bytes: opening the file, the row
// count, the refusals, the rows and the table. Whatever it does, `faredata
// check` must say the same about the file for that section.
#include "FareCheck.h"
#include "FuzzFiles.h"

#include "base/AppError.h"
#include "route/DataIo.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("1.hy3"), data, size);
    const auto section = qint16(1 + size % 300);
    FareTable table;
    RouteState state;
    QString did;
    try {
        const DataIo::LoadResult r = DataIo::LoadFareData(path, section, table, state);
        did = r == DataIo::LoadResult::Accepted ? QStringLiteral("accepts")
                                                : QStringLiteral("refuses");
        if (r == DataIo::LoadResult::Accepted) {
            FUZZ_CHECK(state.CurrentRow == section);
            FUZZ_CHECK(state.RowCount > section && state.RowCount <= FareTable::Capacity);
        }
    } catch (const AppError &e) {
        did = QStringLiteral("fails for");
        FUZZ_CHECK(state.RowCount <= FareTable::Capacity || e.number() != 9);
    }

    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const FareCheck::Report report = FareCheck::checkFareFile(buffer);
    bool said = false;
    const QString start = QStringLiteral("a reset ") + did + u' ';
    for (const QString &line : report.lines) {
        if (!line.startsWith(start))
            continue;
        const QString which = line.mid(start.size());
        if (which.startsWith(QLatin1String("every section")))
            said = true;
        int first = 0, last = 0;
        if (sscanf(qPrintable(which), "sections %d to %d", &first, &last) == 2 ||
            (sscanf(qPrintable(which), "section %d", &first) == 1 && (last = first)))
            said = said || (section >= first && section <= last);
    }
    FUZZ_CHECK(said);
    return 0;
}
