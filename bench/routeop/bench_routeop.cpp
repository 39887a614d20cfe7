// The fare display update and a step on sample route 1, on the board of the
// whole program (started as the shipped program starts; sounds recorded, not
// played). "Painted" runs each update through to the board's repaint: the
// pending paints of the cells and the strip are delivered before the next one.
#include "app/Simulator.h"
#include "route/DataIo.h"
#include "route/RouteOperation.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

class SilentSound : public SoundPort {
public:
    void PlaySoundFile(const QString &, const QString &, bool, int) override {}
};

struct Bench {
    SilentSound sound;
    std::unique_ptr<Simulator> simulator;

    Bench() {
        SimulatorServices services = realServices();
        services.sound = &sound;
        simulator = std::make_unique<Simulator>(std::move(services));
        simulator->start();
        DataIo::LoadFareData(QStringLiteral(MT_SAMPLE_DATA "/1.hy3"), 1, simulator->fareTable(),
                             simulator->route());
        simulator->route().Section = 1;
        QApplication::processEvents();
    }
    RouteState &route() { return simulator->route(); }
    RouteOperation &op() { return *simulator->routeOperation(); }
};

// Made once and kept to the end: the windows must not outlive QApplication's
// destructor, which runs before that of a static.
Bench &bench() {
    static Bench *b = new Bench;
    return *b;
}

void BM_DispData(benchmark::State &state) {
    Bench &b = bench();
    const bool painted = state.range(0) != 0;
    int row = 1;
    for (auto _ : state) {
        b.op().DispData(row);
        if (painted)
            QApplication::processEvents();
        row = row % b.route().RowCount + 1;
    }
    state.SetLabel(painted ? "with its paint" : "without painting");
}
BENCHMARK(BM_DispData)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StepForwardAndBack(benchmark::State &state) {
    Bench &b = bench();
    b.route().CurrentRow = 1;
    int direction = 1;
    for (auto _ : state) {
        b.op().step(static_cast<StepDirection>(direction));
        QApplication::processEvents();
        if (b.route().CurrentRow == b.route().RowCount || b.route().CurrentRow == 1)
            direction = 1 - direction;
    }
    state.SetLabel("with its paint");
}
BENCHMARK(BM_StepForwardAndBack)->Unit(benchmark::kMicrosecond);

} // namespace
