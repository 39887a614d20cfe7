// A 20-character name scrolling on the board of the whole program, started as
// the shipped program starts, in a real window (run it under an X server). For
// each speed, over MT_SCROLL_SECONDS (8 unless set):
//   cpu%      the process's CPU time (every thread) per wall second
//   X cpu%    the X server's, when XVFB_PID names it
//   fps       painted frames that moved the strip, per second of movement
//             (the pause between passes excluded)
//   err px    the largest distance between the painted left position and
//             the ideal one, where the strip should be at that moment after
//             the name was set (within one pass, a millisecond, of it)
//   step px   the largest difference between a frame's movement and the
//             ideal movement over the same time
//   px/frame  pixels of strip and frame painted per frame, on average
//   spread ms the standard deviation of the intervals between moved frames
//             (within one pass of the name: the pause and the wrap left out)
//   gap ms    the largest of those intervals
#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "controls/ChimeiCtl_DX.h"
#include "panel/Form1.h"

#include "CpuTime.h"
#include "ProbeTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

const int kFrame = 432; // the frame's width

// Where the strip stands t ms after the name was set, by the rule of the
// scroll: one pass per millisecond, the whole part of the step, then the
// place, the wrap with its pause, the fractional part. Kept apart from the
// control's own model on purpose: this is what the strip should show.
class IdealScroll {
public:
    IdealScroll(int speed, int wait, int stripWidth)
        : m_speed(speed), m_wait(wait), m_w(stripWidth) {}
    // The left position at time t: after the last pass due by then.
    double leftAt(double t) {
        while (m_next <= t) {
            m_x -= m_speed / 200;
            m_left = static_cast<float>(m_x);
            double length = 1;
            if (m_left <= -static_cast<float>(m_w)) {
                m_left = kFrame;
                m_x = kFrame;
                length = m_wait;
                m_pauseFrom = m_next;
                m_pauseTo = m_next + m_wait;
            }
            m_passes.push_back({m_next, m_left});
            m_x -= m_speed / 200.0;
            m_next += length;
        }
        auto after = std::upper_bound(m_passes.begin(), m_passes.end(), t,
                                      [](double at, const Pass &p) { return at < p.at; });
        return after == m_passes.begin() ? kFrame : std::prev(after)->left;
    }
    bool pausedAt(double t) const { return t >= m_pauseFrom && t < m_pauseTo; }

private:
    int m_speed, m_wait, m_w;
    double m_x = kFrame;
    float m_left = kFrame;
    double m_next = 0;
    double m_pauseFrom = -1, m_pauseTo = -1;
    struct Pass {
        double at;
        float left;
    };
    std::vector<Pass> m_passes;
};

// Watches what the strip puts on the screen: the control's framePainted
// signal, or (a build without it) the paint events of the control's widgets.
// The first paint that shows a new position is a moved frame.
class FrameProbe : public QObject {
    Q_OBJECT
public:
    FrameProbe(const ChimeiCtl_DX *ctl, const QElapsedTimer &clock, IdealScroll &ideal)
        : m_ctl(ctl), m_clock(clock), m_ideal(ideal) {}
    int frames = 0;
    double paintedPixels = 0;
    double maxErr = 0, maxStepErr = 0;
    std::vector<double> intervals;

public Q_SLOTS:
    void painted(int pixels) {
        paintedPixels += pixels;
        const double t = double(m_clock.nsecsElapsed()) / 1e6;
        const double ideal = m_ideal.leftAt(t);
        const int shown = int(std::lround(m_ctl->stripLeft()));
        if (m_ideal.pausedAt(t) || shown == m_lastShown)
            return;
        ++frames;
        // A leftward move after one: an interval of the motion (the wrap's
        // frame ends the pass, the next one comes after the pause).
        if (shown < m_lastShown && !m_lastWasWrap && m_lastAt >= 0)
            intervals.push_back(t - m_lastAt);
        m_lastWasWrap = shown > m_lastShown && m_lastShown != INT_MIN;
        m_lastAt = t;
        // Passes come a millisecond apart: the strip is on its path when it
        // stands where the ideal does within one pass of this moment.
        const double err =
            std::min({std::abs(shown - m_ideal.leftAt(t - 1)), std::abs(shown - ideal),
                      std::abs(shown - m_ideal.leftAt(t + 1))});
        maxErr = std::max(maxErr, err);
        // Movement of this frame against the ideal over the same time, within
        // one pass of the name (a wrap starts the next pass afresh).
        if (m_lastShown > shown && m_lastIdeal > ideal)
            maxStepErr =
                std::max(maxStepErr, std::abs((shown - m_lastShown) - (ideal - m_lastIdeal)));
        m_lastShown = shown;
        m_lastIdeal = ideal;
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) {
            int pixels = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                pixels += r.width() * r.height();
            painted(pixels);
        }
        return false;
    }

private:
    const ChimeiCtl_DX *m_ctl;
    const QElapsedTimer &m_clock;
    IdealScroll &m_ideal;
    int m_lastShown = INT_MIN;
    double m_lastIdeal = 0;
    double m_lastAt = -1;
    bool m_lastWasWrap = false;
};

void measure(ChimeiCtl_DX *ctl, const QString &name, int speed, int seconds,
             const QByteArray &xPid) {
    ctl->setSpeed(static_cast<qint16>(speed));
    QElapsedTimer clock;
    IdealScroll ideal(speed, ctl->ScrollStartWait(), int(name.size()) * 54);
    FrameProbe probe(ctl, clock, ideal);
    // A frame may paint any of the control's widgets, or several.
    QList<QWidget *> watched;
    if (ctl->metaObject()->indexOfSignal("framePainted(int)") >= 0)
        QObject::connect(ctl, SIGNAL(framePainted(int)), &probe, SLOT(painted(int)));
    else
        watched = ctl->findChildren<QWidget *>() << ctl;
    for (QWidget *w : watched)
        w->installEventFilter(&probe);

    const double cpu0 = cpuSeconds(), x0 = processCpuSeconds(xPid);
    const qint64 moves0 = ctl->stripMoves();
    // Under callgrind, one profile per speed (instructions per moved frame
    // are repeatable where the machine's load makes CPU times vary).
    CALLGRIND_ZERO_STATS;
    clock.start();
    ctl->SetChimei(name);
    waitMs(seconds * 1000);
    CALLGRIND_DUMP_STATS_AT(QByteArray("speed " + QByteArray::number(speed)).constData());
    if (RUNNING_ON_VALGRIND)
        std::fprintf(stderr, "speed %d: %lld moves\n", speed, ctl->stripMoves() - moves0);
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0, x = processCpuSeconds(xPid) - x0;
    for (QWidget *w : watched)
        w->removeEventFilter(&probe);
    QObject::disconnect(ctl, nullptr, &probe, nullptr);

    // Seconds of movement: the wall time outside the pauses between passes.
    double moving = 0;
    IdealScroll walk(speed, ctl->ScrollStartWait(), int(name.size()) * 54);
    for (double t = 0; t < wall * 1000; t += 1) {
        walk.leftAt(t);
        if (!walk.pausedAt(t))
            moving += 0.001;
    }

    const auto [spread, gap] = spreadAndGap(probe.intervals);
    std::printf("%6d %8.2f %8.2f %7.1f %8.1f %8.1f %9.0f %9.2f %7.1f\n", speed, 100 * cpu / wall,
                x0 >= 0 ? 100 * x / wall : -1.0, probe.frames / std::max(moving, 1e-9),
                probe.maxErr, probe.maxStepErr, probe.paintedPixels / std::max(probe.frames, 1),
                spread, gap);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    // As main.cpp starts the program.
    QApplication app(argc, argv);
    prepareApplication();
    Simulator simulator(realServices());
    simulator.start();
    const int seconds = qEnvironmentVariableIntValue("MT_SCROLL_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("MT_SCROLL_SECONDS")
                            : 8;
    const QByteArray xPid = qgetenv("XVFB_PID");
    ChimeiCtl_DX *ctl = simulator.panel()->ChimeiCtl();
    const QString name = QStringLiteral("県立総合運動公園陸上競技場前東口停留所前");
    // The name's glyphs are drawn once before (as a route's reset prepares
    // its names): the floors move a strip drawn beforehand, and the first
    // drawing of a name is SetChimei's own figure (chimei_cold).
    ctl->SetChimei(name);
    ctl->SetChimei(QStringLiteral("市民会館"));
    // Start-up's own timers (the console's placement) have ended by then.
    waitMs(3500);

    std::printf("== scrolling a 20-character name on the board (%d s each, pause %d ms)\n", seconds,
                ctl->ScrollStartWait());
    std::printf("%6s %8s %8s %7s %8s %8s %9s %9s %7s\n", "speed", "cpu%", "X cpu%", "fps", "err px",
                "step px", "px/frame", "spread ms", "gap ms");
    for (int speed : {5, 200, 2000})
        measure(ctl, name, speed, seconds, xPid);

    // A name that stands still, for the program's own idle cost.
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    ctl->SetChimei(QStringLiteral("市民会館"));
    waitMs(seconds * 1000 / 2);
    std::printf("%6s %8.2f\n", "still",
                100 * (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000));
    std::fflush(stdout);
    std::_Exit(0); // no exit question, no settings written
}

#include "chimei_scroll.moc"
