// Any bytes as a settings file: the reader either returns the record or
// raises its error, never reads past the end, and what it returns writes
// back to bytes that read as the same record.
#include "FuzzFiles.h"

#include "base/AppError.h"
#include "settings/SettingsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray written = SettingsCodec::toBytes(SettingsCodec::fromBytes(bytes));
        FUZZ_CHECK(SettingsCodec::toBytes(SettingsCodec::fromBytes(written)) == written);
    } catch (const AppError &e) {
        FUZZ_CHECK(e.number() == ErrNo::InputPastEnd);
    }
    return 0;
}
