#include "sound/AnnouncementList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    AnnouncementList list;
    readAnnouncementList(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), list);
    // Every row number in range must be readable.
    for (qint32 r = 0; r <= list.rowCount + 1; ++r)
        (void)list.row(r);
    return 0;
}
