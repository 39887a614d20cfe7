/*
 * Provides one shared clock, made at the first systemClock() call; its steady count runs from
 * then, independent of the date and time.
 */
#include "base/Clock.h"

#include <QElapsedTimer>

namespace {
class SystemClock : public Clock {
public:
    SystemClock() { m_start.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};
} // namespace

Clock &systemClock() {
    static SystemClock clock;
    return clock;
}
