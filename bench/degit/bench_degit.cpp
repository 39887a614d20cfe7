// Cost of showing fares: set Value on twelve three-cell fare cells and paint
// them, with the unlit layer cached and rebuilt every time.
#include "controls/K_Degit.h"
#include "display/DegitFace.h"
#include "display/DegitText.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The vector owns the cells, which have no parent widget to delete them.
std::vector<std::unique_ptr<K_Degit>> fareCells() {
    std::vector<std::unique_ptr<K_Degit>> cells;
    for (int i = 0; i < 12; ++i) {
        auto d = std::make_unique<K_Degit>();
        d->setKeta(3);
        d->setDegitSize(2);
        d->setDegitStyle(1);
        cells.push_back(std::move(d));
    }
    return cells;
}

void setAndPaint(benchmark::State &state, bool cached) {
    Degit::sharedRenderer().setCacheEnabled(cached);
    auto cells = fareCells();
    // The cells are set up alike, so one image of the first one's size serves all twelve.
    QImage target(cells[0]->size(), QImage::Format_RGB32);
    int fare = 0;
    for (auto _ : state) {
        for (auto &d : cells) {
            d->setValue(fare);
            // Twelve steps of 10 pass between two visits to a cell, so its value changes each
            // round (0, then 120); 990 wraps to 0, which keeps fares within three digits.
            fare = (fare + 10) % 1000;
            d->render(&target); // runs the widget's own paint
        }
    }
    state.SetItemsProcessed(state.iterations() * 12);
    // The renderer is shared, so the cache is put back on for the benchmarks that run next.
    Degit::sharedRenderer().setCacheEnabled(true);
}

void BM_TwelveCells_Cached(benchmark::State &state) {
    setAndPaint(state, true);
}
void BM_TwelveCells_Uncached(benchmark::State &state) {
    setAndPaint(state, false);
}

void BM_DisplayText(benchmark::State &state) {
    int v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DegitText::display(v, 1, 3, 1, 3));
        // 7 and 2000 share no factor, so v takes all 2000 values, four-digit ones too, before
        // repeating.
        v = (v + 7) % 2000;
    }
}

BENCHMARK(BM_TwelveCells_Cached);
BENCHMARK(BM_TwelveCells_Uncached);
BENCHMARK(BM_DisplayText);

} // namespace
