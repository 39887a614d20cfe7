// The announcement list file of a route on any bytes: the name lookup (the
// exact name or one that differs in case), the regular-file open, the size
// cap, the reader and every row's lookup.
#include "FuzzFiles.h"

#include "sound/AnnouncementList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const bool upper = size % 2 == 1;
    QDir dir = fuzzFolder();
    dir.remove(QStringLiteral("7tp.csv"));
    dir.remove(QStringLiteral("7TP.CSV"));
    fuzzFile(upper ? QStringLiteral("7TP.CSV") : QStringLiteral("7tp.csv"), data, size);

    AnnouncementList list;
    const ListLoad load = loadAnnouncementListFile(dir.path(), QStringLiteral("0007"), list);
    FUZZ_CHECK(load != ListLoad::NotOpened);

    AnnouncementList direct;
    readAnnouncementList(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), direct);
    FUZZ_CHECK(direct.rowCount == list.rowCount);
    FUZZ_CHECK(list.currentRow == 0);
    FUZZ_CHECK(list.storedRows() <= list.rowCount);
    for (qint32 r = 0; r <= list.rowCount + 1; ++r) {
        const AnnouncementRow row = list.row(r);
        if (r < 1 || r > list.rowCount)
            FUZZ_CHECK(row.Text.isEmpty() && row.AdvanceFlag == 0 && row.SoundFlag == 0);
    }
    return 0;
}
