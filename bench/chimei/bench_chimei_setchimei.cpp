// SetChimei for names of 5, 8 and 20 characters, with the glyph cache emptied
// before every call (cold) and kept (warm).
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/GlyphDots.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {
QString nameOf(int chars) {
    const QString pool = QStringLiteral("県立総合運動公園陸上競技場前東口停留所市民会館中央");
    return pool.left(chars);
}

void BM_SetChimei(benchmark::State &state) {
    const bool cold = state.range(1) != 0;
    const QString name = nameOf(static_cast<int>(state.range(0)));
    ChimeiCtl_DX ctl;
    ctl.SetChimei(name); // fonts loaded once for both variants
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            GlyphCache::shared().clear();
            state.ResumeTiming();
        }
        ctl.SetChimei(name);
        benchmark::DoNotOptimize(ctl.stripImage().constBits());
    }
    state.SetLabel(cold ? "cold cache" : "warm cache");
}
BENCHMARK(BM_SetChimei)
    ->ArgNames({"chars", "cold"})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({20, 1})
    ->Args({20, 0})
    ->Unit(benchmark::kMicrosecond);
} // namespace
