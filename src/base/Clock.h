#pragma once
// The one source of time: the date and time of day, and a steady count of
// milliseconds for whatever measures durations. Tests step a clock of their
// own; the program uses systemClock().

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds from an arbitrary start that never goes back.
    virtual qint64 steadyMs() const = 0;

    QDate today() const { return now().date(); }
};

Clock &systemClock();

// A clock that stands where it is set until stepped (tests, benchmarks).
class SteppedClock : public Clock {
public:
    explicit SteppedClock(QDateTime at = {}) : m_now(std::move(at)) {}
    QDateTime now() const override { return m_now; }
    qint64 steadyMs() const override { return m_steady; }
    void set(const QDateTime &at) { m_now = at; }
    void step(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_steady += ms;
    }

private:
    QDateTime m_now;
    qint64 m_steady = 0;
};
