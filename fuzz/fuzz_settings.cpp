// Any bytes as a settings file: the reader either returns the record or
// raises its error, never reads past the end, and what it returns writes
// back to bytes that read as the same record.
#include "base/AppError.h"
#include "settings/SettingsCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const SettingsFile first = SettingsCodec::fromBytes(bytes);
        const QByteArray written = SettingsCodec::toBytes(first);
        if (SettingsCodec::toBytes(SettingsCodec::fromBytes(written)) != written)
            std::abort();
    } catch (const AppError &) {
    }
    return 0;
}
