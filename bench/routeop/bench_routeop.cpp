// The fare display update and a step (without the step sound) on sample
// route 1, onto the real fare cells and stop-name strip.
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "panel/PanelBoard.h"
#include "route/DataIo.h"
#include "route/RouteOperation.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

struct Bench {
    QWidget window;
    std::array<K_Degit *, 12> cells{};
    ChimeiCtl_DX *strip = nullptr;
    std::unique_ptr<PanelBoard> board;
    Options options = Options::defaults(QDate(2026, 1, 1));
    FareTable table;
    RouteState route;
    std::unique_ptr<RouteOperation> op;

    Bench() {
        window.resize(529, 282);
        for (int k = 0; k < 12; ++k) {
            cells[static_cast<size_t>(k)] = new K_Degit(&window);
            cells[static_cast<size_t>(k)]->move(8 + 43 * k, 60);
        }
        strip = new ChimeiCtl_DX(&window);
        strip->setGeometry(8, 200, 513, 70);
        window.show();
        board = std::make_unique<PanelBoard>(cells, strip);
        RoutePorts ports;
        ports.board = board.get();
        op = std::make_unique<RouteOperation>(options, table, route, ports);
        DataIo::LoadFareData(QStringLiteral(MT_SAMPLE_DATA "/1.hy3"), 1, table, route);
        route.Section = 1;
    }
};

Bench &bench() {
    static Bench b;
    return b;
}

void BM_DispData(benchmark::State &state) {
    Bench &b = bench();
    int row = 1;
    for (auto _ : state) {
        b.op->DispData(row);
        row = row % b.route.RowCount + 1;
    }
}
BENCHMARK(BM_DispData);

void BM_StepForwardAndBack(benchmark::State &state) {
    Bench &b = bench();
    b.route.CurrentRow = 1;
    int direction = 1;
    for (auto _ : state) {
        b.op->step(static_cast<StepDirection>(direction));
        if (b.route.CurrentRow == b.route.RowCount || b.route.CurrentRow == 1)
            direction = 1 - direction;
    }
}
BENCHMARK(BM_StepForwardAndBack);

} // namespace
