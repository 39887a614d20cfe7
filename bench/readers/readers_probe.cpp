// One load in a fresh process, for its time and peak memory.
//   readers_probe make list-rows|list-empty|fare MEGABYTES FOLDER
//   readers_probe load list|fare FOLDER
// "load" prints the milliseconds of the load and the kilobytes the load added
// to the process's peak resident memory.
#include "ReaderFiles.h"

#include "base/AppError.h"
#include "route/DataIo.h"
#include "sound/AnnouncementList.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
long residentKb() {
    long pages = 0, resident = 0;
    if (FILE *f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(f);
    }
    return resident * 4;
}
} // namespace

int main(int argc, char **argv) {
    if (argc < 4)
        return 2;
    const QByteArray mode = argv[1];
    const QByteArray kind = argv[2];
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));
    const QString list = dir.filePath(QStringLiteral("9tp.csv"));
    const QString fare = dir.filePath(QStringLiteral("9.hy3"));
    if (mode == "make" && argc == 5) {
        const qint64 bytes = qint64(atoi(argv[3])) << 20;
        if (kind == "fare")
            ReaderFiles::write(fare, ReaderFiles::fareFile(bytes));
        else
            ReaderFiles::write(list, kind == "list-rows"
                                         ? ReaderFiles::listOfRows(bytes - 1)
                                         : ReaderFiles::listOfEmptyLines(bytes - 1));
        return 0;
    }
    const long before = residentKb();
    QElapsedTimer t;
    t.start();
    if (kind == "fare") {
        FareTable table;
        RouteState route;
        try {
            DataIo::LoadFareData(fare, 1, table, route);
        } catch (const AppError &) {
        }
        printf("%lld %ld\n", t.elapsed(), std::max(0L, peakKb() - before));
    } else {
        AnnouncementList rows;
        loadAnnouncementListFile(dir.path(), QStringLiteral("9"), rows);
        printf("%lld %ld\n", t.elapsed(), std::max(0L, peakKb() - before));
    }
    return 0;
}
