// Cost of the board's picture: rendering the built-in artwork (done once per
// pixel ratio and cached) and painting the whole board with its controls.
#include "display/PanelArt.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void renderArtwork(benchmark::State &state) {
    const qreal dpr = static_cast<qreal>(state.range(0)) / 100.0;
    for (auto _ : state) {
        QImage image = PanelArt::render(dpr);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderArtwork)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void paintBoard(benchmark::State &state) {
    Form1 board;
    board.installBuiltInPicture();
    board.setTicketNumbersVisible(true);
    board.SeirikenNumSet(0, 0);
    QImage target(board.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        board.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(paintBoard)->Unit(benchmark::kMillisecond);

} // namespace
