// Any bytes as a route's names file, read the way a reset reads it: within
// the cap, refused whole or read whole, and what is read writes back to a
// file that reads the same.
#include "FuzzFiles.h"
#include "base/AppError.h"
#include "route/StopNames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("7names.csv"), data, size);
    StopNames loaded;
    bool refused = false;
    try {
        loaded = loadStopNames(path);
    } catch (const AppError &e) {
        FUZZ_CHECK(e.number() == StopNames::DamagedError);
        refused = true;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const StopNamesReading r = readStopNames(bytes);
    if (qint64(size) <= StopNames::MaxFileBytes)
        FUZZ_CHECK(refused == !r.ok());
    if (!r.ok()) {
        FUZZ_CHECK(r.names.isEmpty() && r.errorLine >= 1);
        return 0;
    }
    const StopNamesReading again = readStopNames(encodeStopNames(r.names));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.names.rows() == r.names.rows());
    return 0;
}
