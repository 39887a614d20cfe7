// Load time of an announcement list and of a fare file at 1, 4 and 16 MB, as
// a reset reads them from disk. Linear growth: 4 and 16 times the time of
// 1 MB, not 16 and 256 times.
#include "ReaderFiles.h"

#include "route/DataIo.h"
#include "sound/AnnouncementList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

void listLoad(benchmark::State &state, QByteArray (*make)(qint64)) {
    const qint64 bytes = state.range(0) << 20;
    ReaderFiles::write(folder().filePath(QStringLiteral("9tp.csv")), make(bytes - 1));
    for (auto _ : state) {
        AnnouncementList list;
        benchmark::DoNotOptimize(
            loadAnnouncementListFile(folder().path(), QStringLiteral("9"), list));
        benchmark::DoNotOptimize(list.rowCount);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ListOfRows(benchmark::State &state) {
    listLoad(state, ReaderFiles::listOfRows);
}
void BM_ListOfEmptyLines(benchmark::State &state) {
    listLoad(state, ReaderFiles::listOfEmptyLines);
}

void BM_FareFile(benchmark::State &state) {
    const qint64 bytes = state.range(0) << 20;
    const QString path = folder().filePath(QStringLiteral("9.hy3"));
    ReaderFiles::write(path, ReaderFiles::fareFile(bytes));
    for (auto _ : state) {
        FareTable table;
        RouteState route;
        benchmark::DoNotOptimize(DataIo::LoadFareData(path, 1, table, route));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(BM_ListOfRows)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfEmptyLines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FareFile)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
