// Any bytes as a comma-separated table of a feed: the reader returns records
// until the end or a fault, never reads past the end, and a fault stops it.
#include "CsvReader.h"
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CsvReader reader(bytes);
    QList<QByteArray> fields;
    int line = 0, last = 0;
    qsizetype total = 0;
    while (reader.next(fields, line)) {
        // Lines only go forward, and no record holds more bytes than the input.
        FUZZ_CHECK(line >= last);
        last = line;
        for (const QByteArray &f : fields)
            total += f.size();
        FUZZ_CHECK(total <= bytes.size());
    }
    FUZZ_CHECK(!(reader.failed() && reader.next(fields, line)));
    firstInvalidUtf8(bytes);
    return 0;
}
