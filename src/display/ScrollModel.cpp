#include "display/ScrollModel.h"

#include <algorithm>
#include <cmath>

namespace {
// Passes looked ahead for the next move: Speed 1 moves a pixel in 200.
constexpr int kLookAhead = 4000;
} // namespace

void ScrollModel::start(qint64 nowMs, int frameWidth, int stripWidth) {
    m_running = true;
    m_frameWidth = frameWidth;
    m_stripWidth = stripWidth;
    m_x = frameWidth;
    m_start = nowMs;
    m_next = nowMs;
    m_wake = nowMs;
    m_pauseEnd = nowMs;
    m_passes = 0;
    m_wraps = 0;
    m_held = 0;
}

void ScrollModel::stop() {
    m_running = false;
    m_left = 0;
}

int ScrollModel::shown(float left) {
    return static_cast<int>(std::lround(left));
}

qint64 ScrollModel::pass(int speed, qint32 startWait) {
    m_x -= speed / 200;
    m_left = static_cast<float>(m_x);
    qint64 length = 1;
    if (m_left <= -static_cast<float>(m_stripWidth)) {
        m_left = static_cast<float>(m_frameWidth);
        m_x = m_frameWidth;
        // A negative pause would never end; it counts as none.
        length = std::max<qint32>(startWait, 0);
        ++m_wraps;
    }
    m_x -= speed / 200.0;
    ++m_passes;
    return length;
}

void ScrollModel::runPass(int speed, qint32 startWait) {
    const qint64 length = pass(speed, startWait);
    if (length != 1)
        m_pauseEnd = m_next + length;
    m_next += length;
}

qint64 ScrollModel::nextMoveAt(int speed, qint32 startWait) const {
    ScrollModel ahead = *this;
    const int now = shown(m_left);
    qint64 at = ahead.m_next;
    for (int i = 0; i < kLookAhead; ++i) {
        at = ahead.m_next;
        ahead.runPass(speed, startWait);
        if (shown(ahead.m_left) != now)
            break;
    }
    return at;
}

qint64 ScrollModel::onGrid(qint64 ms) const {
    if (m_frame <= 0 || ms <= m_start)
        return ms;
    return m_start + (ms - m_start + m_frame - 1) / m_frame * m_frame;
}

qint64 ScrollModel::advanceTo(qint64 nowMs, int speed, qint32 startWait) {
    if (!m_running)
        return 0;
    // A frame more than a frame late: the thread was held up. It shows what
    // the planned frame would have, and the time since is a pause.
    if (m_frame > 0 && nowMs - m_wake > m_frame) {
        const qint64 lost = nowMs - m_wake;
        if (m_pauseEnd >= m_next)
            m_pauseEnd += lost; // a pause under way ends that much later
        m_next += lost;
        m_held += lost;
    }
    qint64 run = 0;
    while (m_next <= nowMs) {
        runPass(speed, startWait);
        ++run;
    }
    m_wake = std::max(onGrid(nextMoveAt(speed, startWait)), nowMs + (m_frame > 0 ? 1 : 0));
    return run;
}
