// Any bytes as a fare data file: the reader either returns rows or throws
// its error; it never reads past the end.
#include "base/AppError.h"
#include "route/DataIo.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const qint16 count = DataIo::readRowCount(buffer);
        if (count > 0)
            DataIo::readRows(buffer, count);
    } catch (const AppError &) {
    }
    return 0;
}
