// The floors the strip's scrolling is compared with: a bare 432 x 56 widget
// moving a pre-rendered 1080-pixel strip with QWidget::scroll, for each of
// Speed 5, 200 and 2000 (one pass a millisecond, as the strip's rule moves),
// over MT_SCROLL_SECONDS (8 unless set), printing the CPU of the process and
// of the X server (XVFB_PID) per wall second, the frames that moved, and the
// standard deviation and largest of the intervals between moved frames (ms,
// painted moments, within one pass: the pause left out):
//   floor_scroll        (c) a precise timer at the screen's frame rate
//   floor_scroll due    (c-due) the same, woken only at the frames where the
//                       next pixel is due
#include "CpuTime.h"
#include "ProbeTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <valgrind/callgrind.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kFrame = 432, kStrip = 1080, kPause = 1500;

class Strip : public QWidget {
public:
    Strip(bool due, int frameMs)
        : m_due(due), m_frameMs(frameMs), m_image(kStrip, 56, QImage::Format_RGB32) {
        setFixedSize(kFrame, 56);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_image.fill(QColor(64, 64, 64));
        QPainter p(&m_image);
        for (int x = 0; x < kStrip; x += 6)
            p.fillRect(x, (x / 6) % 50, 4, 4, QColor(255, 192, 128));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { frame(); });
    }
    void run(int speed) {
        m_speed = speed;
        m_x = kFrame;
        m_shown = kFrame;
        m_clock.start();
        m_next = 0;
        m_frames = 0;
        m_painted = INT_MIN;
        m_paintedAt = -1;
        m_wrapPainted = false;
        m_intervals.clear();
        frame();
    }
    void stop() { m_timer.stop(); }
    int frames() const { return m_frames; }
    const std::vector<double> &intervals() const { return m_intervals; }

protected:
    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(64, 64, 64));
        p.drawImage(QPoint(m_shown, 0), m_image);
        if (m_shown != m_painted) {
            const double t = double(m_clock.nsecsElapsed()) / 1e6;
            if (m_shown < m_painted && !m_wrapPainted && m_paintedAt >= 0)
                m_intervals.push_back(t - m_paintedAt);
            m_wrapPainted = m_shown > m_painted && m_painted != INT_MIN;
            m_painted = m_shown;
            m_paintedAt = t;
        }
    }

private:
    // One pass a millisecond up to `t`: the strip's motion, wrap and pause.
    void passTo(qint64 t) {
        while (m_next <= t) {
            m_x -= m_speed / 200.0 + m_speed / 200;
            qint64 length = 1;
            if (m_x <= -kStrip) {
                m_x = kFrame;
                length = kPause;
            }
            m_next += length;
        }
    }
    qint64 nextMove() const {
        // The first pass whose position shows another pixel.
        double x = m_x;
        qint64 at = m_next;
        for (int i = 0; i < 4000; ++i) {
            double nx = x - (m_speed / 200.0 + m_speed / 200);
            qint64 length = 1;
            if (nx <= -kStrip)
                nx = kFrame, length = kPause;
            if (std::lround(nx) != m_shown)
                return at;
            x = nx;
            at += length;
        }
        return at;
    }
    void frame() {
        const qint64 now = m_clock.elapsed();
        passTo(now);
        const int shown = int(std::lround(m_x));
        if (shown != m_shown) {
            scroll(shown - m_shown, 0);
            m_shown = shown;
            ++m_frames;
        }
        qint64 wake = now + m_frameMs;
        if (m_due) {
            const qint64 move = nextMove();
            wake = std::max(now + 1, (move + m_frameMs - 1) / m_frameMs * m_frameMs);
        }
        m_timer.start(int(wake - now));
    }

    bool m_due;
    int m_frameMs;
    QImage m_image;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_speed = 5;
    double m_x = kFrame;
    int m_shown = kFrame;
    qint64 m_next = 0;
    int m_frames = 0;
    int m_painted = INT_MIN;
    double m_paintedAt = -1;
    bool m_wrapPainted = false;
    std::vector<double> m_intervals;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const bool due = argc > 1 && qstrcmp(argv[1], "due") == 0;
    const double hz = QGuiApplication::primaryScreen()->refreshRate();
    const int frameMs = std::clamp(int(std::floor(1000.0 / (hz > 1 ? hz : 60.0))), 4, 40);
    const int seconds = qEnvironmentVariableIntValue("MT_SCROLL_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("MT_SCROLL_SECONDS")
                            : 8;
    const QByteArray xPid = qgetenv("XVFB_PID");
    Strip strip(due, frameMs);
    strip.show();
    waitMs(1000);
    for (int speed : {5, 200, 2000}) {
        const double cpu0 = cpuSeconds(), x0 = processCpuSeconds(xPid);
        QElapsedTimer wall;
        wall.start();
        CALLGRIND_ZERO_STATS;
        strip.run(speed);
        waitMs(seconds * 1000);
        strip.stop();
        CALLGRIND_DUMP_STATS_AT(QByteArray("speed " + QByteArray::number(speed)).constData());
        const double w = double(wall.nsecsElapsed()) / 1e9;
        const auto [spread, gap] = spreadAndGap(strip.intervals());
        std::printf("%6d %8.2f %8.2f %7d %9.2f %7.1f\n", speed, 100 * (cpuSeconds() - cpu0) / w,
                    x0 >= 0 ? 100 * (processCpuSeconds(xPid) - x0) / w : -1.0, strip.frames(),
                    spread, gap);
        std::fflush(stdout);
    }
    return 0;
}
