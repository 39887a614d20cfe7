// The fare-data tool's CSV reader on any bytes, and the round trip of what it
// accepts: CSV -> .hy3 -> rows gives back the same rows.
#include "FareCsv.h"
#include "FuzzFiles.h"

#include "route/DataIo.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const FareCsv::ParseResult parsed =
        FareCsv::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!parsed.problems.isEmpty())
        return 0;
    QByteArray file = DataIo::encodeFareFile(parsed.rows);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const DataIo::FareReading back =
        DataIo::readFareFile(buffer, std::nullopt, DataIo::MaxRowCount);
    FUZZ_CHECK(back.error == 0);
    FUZZ_CHECK(back.rowCount == parsed.rows.size());
    FUZZ_CHECK(back.rows.size() == (parsed.rows.isEmpty() ? 0 : parsed.rows.size()));
    for (qsizetype r = 0; r < back.rows.size(); ++r) {
        FUZZ_CHECK(back.rows[r].StopName == parsed.rows[r].StopName);
        FUZZ_CHECK(back.rows[r].TicketNumber == parsed.rows[r].TicketNumber);
        FUZZ_CHECK(back.rows[r].Fares == parsed.rows[r].Fares);
    }
    // And the CSV the tool writes reads back to the same rows.
    const FareCsv::ParseResult again = FareCsv::parse(FareCsv::write(parsed.rows));
    FUZZ_CHECK(again.problems.isEmpty());
    FUZZ_CHECK(again.rows.size() == parsed.rows.size());
    for (qsizetype r = 0; r < again.rows.size(); ++r)
        FUZZ_CHECK(again.rows[r].StopName == parsed.rows[r].StopName &&
                   again.rows[r].Fares == parsed.rows[r].Fares);
    return 0;
}
