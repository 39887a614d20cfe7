#pragma once
// Positions of a scrolling stop name, pass by pass, one pass per millisecond.
// Time comes from outside, so the positions never depend on how often the
// strip is painted. A scroll that finds itself far behind its clock (the
// thread that drives it was held up) catches up only the last few frames and
// takes the rest as a pause: the name goes on from where it stood.

#include <QtGlobal>

class ScrollModel {
public:
    // Starts a scroll at `nowMs`: x begins at the frame width and the first
    // pass is due at once.
    void start(qint64 nowMs, int frameWidth, int stripWidth);
    // Ends the scroll; the strip goes back to left 0.
    void stop();
    // At most this many milliseconds of passes are caught up at once; time
    // lost beyond it is held (0, the default: everything is caught up).
    void setCatchUpLimit(qint64 ms) { m_catchUpLimit = ms; }

    // Runs every pass due up to `nowMs` with `Speed` and `ScrollStartWait` as
    // they are now; returns the number of passes run.
    qint64 advanceTo(qint64 nowMs, int speed, qint32 startWait);

    // One pass: whole part of the step, place the strip, wrap with the pause
    // or wait a millisecond, fractional part. Returns the pass's length in ms.
    qint64 pass(int speed, qint32 startWait);

    bool running() const { return m_running; }
    float left() const { return m_left; } // the strip's left position
    double x() const { return m_x; }      // the loop's own position
    qint64 passes() const { return m_passes; }
    qint64 wraps() const { return m_wraps; }
    // Milliseconds of passes dropped by the catch-up limit since the start.
    qint64 heldMs() const { return m_held; }
    qint64 nextPassAt() const { return m_next; }
    // True while the pause after a wrap lasts at `nowMs`.
    bool pausedAt(qint64 nowMs) const { return m_running && m_pauseEnd > nowMs; }

private:
    bool m_running = false;
    int m_frameWidth = 0;
    int m_stripWidth = 0;
    double m_x = 0;
    float m_left = 0;
    qint64 m_next = 0;
    qint64 m_pauseEnd = 0;
    qint64 m_passes = 0;
    qint64 m_wraps = 0;
    qint64 m_catchUpLimit = 0;
    qint64 m_held = 0;
};
