#include "display/ScrollModel.h"

#include <algorithm>

void ScrollModel::start(qint64 nowMs, int frameWidth, int stripWidth) {
    m_running = true;
    m_frameWidth = frameWidth;
    m_stripWidth = stripWidth;
    m_x = frameWidth;
    m_next = nowMs;
    m_pauseEnd = nowMs;
    m_passes = 0;
    m_wraps = 0;
    m_held = 0;
}

void ScrollModel::stop() {
    m_running = false;
    m_left = 0;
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

qint64 ScrollModel::advanceTo(qint64 nowMs, int speed, qint32 startWait) {
    if (m_running && m_catchUpLimit > 0 && nowMs - m_next > m_catchUpLimit) {
        const qint64 lost = nowMs - m_next - m_catchUpLimit;
        m_next += lost;
        m_held += lost;
    }
    qint64 run = 0;
    while (m_running && m_next <= nowMs) {
        const qint64 length = pass(speed, startWait);
        if (length != 1)
            m_pauseEnd = m_next + length;
        m_next += length;
        ++run;
    }
    return run;
}
