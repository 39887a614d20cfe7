/*
 * Any bytes, read as UTF-8, as a command string: the parse result is dropped, so only a crash or
 * hang shows.
 */
#include "sound/MciCommand.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    (void)Mci::parseCommand(
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
