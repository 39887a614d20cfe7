#pragma once
// Positions of a scrolling stop name, pass by pass, one pass per millisecond.
// Time comes from outside, so the positions never depend on how often the
// strip is painted. The model also says when the strip next needs a frame:
// the first frame (on a grid of frames from the start) at or after the pass
// that moves the shown position, so that nothing wakes between pixels or
// during the pause. A frame that comes more than one frame late (the thread
// that drives it was held up) shows what the planned frame would have shown
// and the rest of the delay is held as a pause: the name goes on from where
// it stood.

#include <QtGlobal>

class ScrollModel {
public:
    // Starts a scroll at `nowMs`: x begins at the frame width and the first
    // pass is due at once.
    void start(qint64 nowMs, int frameWidth, int stripWidth);
    // Ends the scroll; the strip goes back to left 0.
    void stop();
    // The screen's frame interval in ms: frames are planned on its grid from
    // the start, and a frame later than one interval past its plan is a
    // stall. 0 (the default): every pass due is run, however late.
    void setFrameInterval(qint64 ms) { m_frame = ms; }
    qint64 frameInterval() const { return m_frame; }

    // Runs every pass due up to `nowMs` with `Speed` and `ScrollStartWait` as
    // they are now, then plans the next frame; returns the number of passes
    // run.
    qint64 advanceTo(qint64 nowMs, int speed, qint32 startWait);

    // One pass: whole part of the step, place the strip, wrap with the pause
    // or wait a millisecond, fractional part. Returns the pass's length in ms.
    qint64 pass(int speed, qint32 startWait);

    // The moment of the first pass from now on that changes the shown
    // position (with `Speed` and `ScrollStartWait` as given); within a few
    // seconds of passes when none does (Speed 0).
    qint64 nextMoveAt(int speed, qint32 startWait) const;
    // The frame planned by the last advance: the first frame of the grid at
    // or after nextMoveAt.
    qint64 wakeAt() const { return m_wake; }

    bool running() const { return m_running; }
    float left() const { return m_left; } // the strip's left position
    // The strip's position on the screen: its left rounded to a whole pixel.
    static int shown(float left);
    double x() const { return m_x; } // the loop's own position
    qint64 passes() const { return m_passes; }
    qint64 wraps() const { return m_wraps; }
    // Milliseconds of passes held after stalls since the start.
    qint64 heldMs() const { return m_held; }
    qint64 nextPassAt() const { return m_next; }
    // True while the pause after a wrap lasts at `nowMs`.
    bool pausedAt(qint64 nowMs) const { return m_running && m_pauseEnd > nowMs; }

private:
    void runPass(int speed, qint32 startWait);
    qint64 onGrid(qint64 ms) const;

    bool m_running = false;
    int m_frameWidth = 0;
    int m_stripWidth = 0;
    double m_x = 0;
    float m_left = 0;
    qint64 m_start = 0;
    qint64 m_next = 0;
    qint64 m_wake = 0;
    qint64 m_pauseEnd = 0;
    qint64 m_passes = 0;
    qint64 m_wraps = 0;
    qint64 m_frame = 0;
    qint64 m_held = 0;
};
