// A 20-character name scrolling in a shown window for a while (10 s unless
// MT_CHIMEI_SECONDS says otherwise): process CPU time per second of wall time,
// strip frames painted per second, and the largest distance between the
// painted left position and the ideal one at the moment of painting.
#include "base/Clock.h"
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {
// Event filter on the strip that compares, just before a paint is delivered, where the widget
// stands with where the scroll model would put it. Its timer must be the one behind the control's
// clock, or the two positions would belong to different times.
class PaintProbe : public QObject {
public:
    PaintProbe(ChimeiCtl_DX *ctl, QWidget *strip, const QElapsedTimer *clock)
        : m_ctl(ctl), m_strip(strip), m_clock(clock) {}
    double maxError = 0;
    qint64 paints = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        // Paints outside scrolling are left out, so they raise neither the count nor the error.
        if (o == m_strip && e->type() == QEvent::Paint && m_ctl->isScrolling()) {
            // The ideal: where the model puts the strip at this very moment.
            ScrollModel ideal = m_ctl->scrollModel();
            // Advances a local copy, so measuring does not move the control's own scroll on.
            ideal.advanceTo(m_clock->elapsed(), m_ctl->Speed(), m_ctl->ScrollStartWait());
            // x() is a whole pixel while the ideal can carry a fraction: a strip at 100 with the
            // ideal at 98.4 gives 1.6.
            maxError =
                std::max(maxError, std::abs(m_strip->x() - static_cast<double>(ideal.left())));
            ++paints;
        }
        // False lets the paint go on to the strip; true would swallow it and leave nothing drawn.
        return false;
    }

private:
    ChimeiCtl_DX *m_ctl;
    QWidget *m_strip;
    const QElapsedTimer *m_clock;
};

void BM_Scroll20(benchmark::State &state) {
    // Unset, zero, negative or non-numeric values all give 10.
    const int seconds = qEnvironmentVariableIntValue("MT_CHIMEI_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("MT_CHIMEI_SECONDS")
                            : 10;
    for (auto _ : state) {
        QWidget board;
        board.setFixedSize(529, 282);
        auto *ctl = new ChimeiCtl_DX(&board);
        ctl->move(80, 18);
        QElapsedTimer clock;
        clock.start();
        // Drives the control from the timer the probe reads; the date and time stay the real ones.
        struct ElapsedClock : Clock {
            const QElapsedTimer &timer;
            explicit ElapsedClock(const QElapsedTimer &t) : timer(t) {}
            QDateTime now() const override { return QDateTime::currentDateTime(); }
            qint64 steadyMs() const override { return timer.elapsed(); }
        } steady(clock);
        ctl->setClock(&steady);
        ctl->setSpeed(static_cast<qint16>(state.range(0)));
        ctl->setScrollStartWait(500);
        board.show();
        auto *strip = ctl->findChild<QWidget *>(QStringLiteral("Picture1"));
        PaintProbe probe(ctl, strip, &clock);
        strip->installEventFilter(&probe);
        QApplication::processEvents();

        ctl->SetChimei(QStringLiteral("県立総合運動公園陸上競技場前東口停留所前"));
        // Taken after SetChimei returns, so the cost of that call is not in cpu_percent.
        const std::clock_t cpu0 = std::clock();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        QApplication::exec();
        const double wallS = double(wall.elapsed()) / 1000.0;
        const double cpuS = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        state.counters["cpu_percent"] = 100.0 * cpuS / wallS;
        state.counters["frames_per_s"] = double(probe.paints) / wallS;
        state.counters["max_left_error_px"] = probe.maxError;
        state.counters["passes_per_s"] = double(ctl->scrollModel().passes()) / wallS;
        state.counters["moves_per_s"] = double(ctl->stripMoves()) / wallS;
        state.counters["wraps"] = double(ctl->scrollModel().wraps());
    }
}
// One iteration per speed, since each already lasts for seconds; the counters are assigned, not
// summed, so more iterations would keep just the last one's figures.
BENCHMARK(BM_Scroll20)->ArgName("speed")->Arg(5)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
