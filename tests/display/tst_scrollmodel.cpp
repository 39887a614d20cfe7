#include "display/ScrollModel.h"

#include <QTest>

class TestScrollModel : public QObject {
    Q_OBJECT
private slots:
    void stepPerPass_data();
    void stepPerPass();
    void wrapAndPause();
    void noPause();
    void speedReadEveryPass();
    void independentOfPaintRate();
    void stallIsAPause_data();
    void stallIsAPause();
    void lateByLessThanAFrameCatchesUp();
    void stallDuringThePause();
    void wakesOnlyForAMove_data();
    void wakesOnlyForAMove();
    void stop();
};

void TestScrollModel::stepPerPass_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("perPass");
    QTest::newRow("5") << 5 << 0.025;
    QTest::newRow("199") << 199 << 0.995;
    QTest::newRow("200") << 200 << 2.0;
    QTest::newRow("2000") << 2000 << 20.0;
}

void TestScrollModel::stepPerPass() {
    QFETCH(int, speed);
    QFETCH(double, perPass);
    ScrollModel m;
    m.start(1000, 432, 1080);
    // The first pass is due at once: only the whole part has been taken when
    // the strip is placed.
    QCOMPARE(m.advanceTo(1000, speed, 1500), 1);
    QCOMPARE(m.left(), static_cast<float>(432 - speed / 200));
    QCOMPARE(m.x(), 432 - perPass);
    // Then one pass per millisecond.
    QCOMPARE(m.advanceTo(1009, speed, 1500), 9);
    QCOMPARE(m.passes(), 10);
    QVERIFY(qAbs(m.x() - (432 - 10 * perPass)) < 1e-9);
    QVERIFY(qAbs(m.left() - static_cast<float>(432 - 9 * perPass - speed / 200)) < 1e-3f);
}

void TestScrollModel::wrapAndPause() {
    // Speed 200: 2 pixels a pass. A 540-pixel strip has left the 432 frame
    // once left <= -540: x = 432 - 2n + 1 (whole part taken) ... reaches -540.
    ScrollModel m;
    m.start(0, 432, 540);
    qint64 t = 0;
    while (m.wraps() == 0) {
        m.advanceTo(t, 200, 1500);
        ++t;
    }
    const qint64 wrapAt = t - 1;
    // Pass n (0-based) places the strip at 432 - 1 - 2n; -540 or less first at
    // n = 486, where the strip jumps back to the frame's right edge.
    QCOMPARE(wrapAt, 486);
    QCOMPARE(m.left(), 432.0f);
    QCOMPARE(m.x(), 431.0);
    // During the pause nothing moves; it lasts ScrollStartWait milliseconds.
    QVERIFY(m.pausedAt(wrapAt + 1));
    QCOMPARE(m.advanceTo(wrapAt + 1499, 200, 1500), 0);
    QCOMPARE(m.left(), 432.0f);
    QVERIFY(!m.pausedAt(wrapAt + 1500));
    QCOMPARE(m.advanceTo(wrapAt + 1500, 200, 1500), 1);
    QCOMPARE(m.left(), 430.0f); // enters again from the right
}

void TestScrollModel::noPause() {
    ScrollModel m;
    m.start(0, 432, 486);
    qint64 t = 0;
    while (m.wraps() == 0)
        m.advanceTo(t++, 2000, 0);
    // With no pause the next pass runs in the same millisecond as the wrap.
    const qint64 passesAtWrap = m.passes();
    QCOMPARE(m.advanceTo(t - 1, 2000, 0), 0);
    QVERIFY(m.passes() >= passesAtWrap);
    QVERIFY(m.left() < 432.0f);
    QVERIFY(!m.pausedAt(t));
    // A negative pause would block for ever; it counts as none.
    ScrollModel n;
    n.start(0, 432, 486);
    t = 0;
    while (n.wraps() == 0)
        n.advanceTo(t++, 2000, -5);
    QVERIFY(n.left() < 432.0f);
}

void TestScrollModel::speedReadEveryPass() {
    ScrollModel m;
    m.start(0, 432, 5000);
    m.advanceTo(99, 200, 1500); // 100 passes at 2 px
    QCOMPARE(m.x(), 232.0);
    m.advanceTo(199, 2000, 1500); // the next 100 at 20 px
    QCOMPARE(m.x(), 232.0 - 2000.0);
    m.advanceTo(299, 0, 1500); // Speed 0 stands still
    QCOMPARE(m.x(), -1768.0);
}

void TestScrollModel::independentOfPaintRate() {
    ScrollModel every, rare;
    every.start(0, 432, 1080);
    rare.start(0, 432, 1080);
    for (qint64 t = 0; t <= 20000; ++t)
        every.advanceTo(t, 5, 1500);
    for (qint64 t = 0; t <= 20000; t += 37)
        rare.advanceTo(t, 5, 1500);
    rare.advanceTo(20000, 5, 1500);
    QCOMPARE(rare.passes(), every.passes());
    QCOMPARE(rare.x(), every.x());
    QCOMPARE(every.passes(), 20001);
}

void TestScrollModel::stallIsAPause_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<qint64>("stall");
    QTest::newRow("100, 600 ms") << 100 << qint64(600);
    QTest::newRow("100, a frame and a half") << 100 << qint64(24);
    QTest::newRow("200, 600 ms") << 200 << qint64(600);
    QTest::newRow("2000, 5 s") << 2000 << qint64(5000);
    QTest::newRow("5, 600 ms") << 5 << qint64(600);
}

void TestScrollModel::stallIsAPause() {
    // Frames every 16 ms keep up, woken when the model plans them; then the
    // clock runs ahead at once, as when the GUI thread has been held up.
    QFETCH(int, speed);
    QFETCH(qint64, stall);
    ScrollModel m;
    m.setFrameInterval(16);
    m.start(0, 432, 50000);
    m.advanceTo(0, speed, 1500);
    for (int i = 0; i < 6; ++i)
        m.advanceTo(m.wakeAt(), speed, 1500);
    const qint64 planned = m.wakeAt(), passes = m.passes();
    ScrollModel onTime = m;
    onTime.advanceTo(planned, speed, 1500);
    // The late frame shows what the planned one would have: one frame's
    // passes since the last frame (a pixel's at a slow speed), not the
    // passes of the stall.
    const qint64 run = m.advanceTo(planned + stall, speed, 1500);
    QVERIFY2(run <= (speed >= 100 ? 16 : 48), qPrintable(QString::number(run)));
    QCOMPARE(m.passes(), passes + run);
    QCOMPARE(m.x(), onTime.x());
    QCOMPARE(m.left(), onTime.left());
    QCOMPARE(m.heldMs(), stall);
    // From there one pass a millisecond again.
    const qint64 now = planned + stall;
    QCOMPARE(m.advanceTo(now + 16, speed, 1500), 16);
    QCOMPARE(m.heldMs(), stall);
    // A new scroll starts with nothing held.
    m.start(10000, 432, 5000);
    QCOMPARE(m.heldMs(), 0);
}

void TestScrollModel::lateByLessThanAFrameCatchesUp() {
    // A frame up to one frame late is timer jitter, not a stall: every pass
    // due runs, so the positions are those of the rule.
    ScrollModel m, every;
    m.setFrameInterval(16);
    m.start(0, 432, 5000);
    every.start(0, 432, 5000);
    m.advanceTo(0, 200, 1500);
    const qint64 late = m.wakeAt() + 16;
    m.advanceTo(late, 200, 1500);
    every.advanceTo(late, 200, 1500);
    QCOMPARE(m.heldMs(), 0);
    QCOMPARE(m.x(), every.x());
}

void TestScrollModel::stallDuringThePause() {
    // A stall that spans the end of the pause after a wrap lengthens the
    // pause; the name enters from the right edge as always.
    ScrollModel m;
    m.setFrameInterval(16);
    m.start(0, 432, 540);
    m.advanceTo(0, 200, 1000);
    while (m.wraps() == 0)
        m.advanceTo(m.wakeAt(), 200, 1000);
    QCOMPARE(m.left(), 432.0f);
    const qint64 pauseEnd = m.nextPassAt();
    // The pause is one sleep: the next frame is planned for its end.
    QVERIFY(m.wakeAt() >= pauseEnd && m.wakeAt() < pauseEnd + 16);
    m.advanceTo(m.wakeAt() + 2000, 200, 1000);
    QVERIFY(m.passes() > 0);
    QVERIFY(m.left() >= 432.0f - 2 * 16 - 1);
    QVERIFY(m.left() < 432.0f);
}

void TestScrollModel::wakesOnlyForAMove_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<qint32>("wait");
    QTest::addColumn<int>("maxWakes");          // in 4 s
    QTest::newRow("1") << 1 << 1500 << 22;      // a pixel every 200 ms
    QTest::newRow("5") << 5 << 1500 << 102;     // every 40 ms
    QTest::newRow("100") << 100 << 1500 << 252; // every frame
    QTest::newRow("2000, pauses") << 2000 << 1500 << 252;
    QTest::newRow("2000, no pause") << 2000 << 0 << 252;
}

void TestScrollModel::wakesOnlyForAMove() {
    // Driven only at the frames it plans, the model shows at each of them
    // exactly what a model run every millisecond shows, no planned frame is
    // a frame without a move, and no frame of the grid between two planned
    // ones would have shown anything else.
    QFETCH(int, speed);
    QFETCH(qint32, wait);
    QFETCH(int, maxWakes);
    ScrollModel m, every;
    m.setFrameInterval(16);
    m.start(0, 432, 1080);
    every.start(0, 432, 1080);
    m.advanceTo(0, speed, wait);
    every.advanceTo(0, speed, wait);
    int wakes = 0;
    qint64 t = 0;
    while (m.wakeAt() <= 4000) {
        const qint64 wake = m.wakeAt();
        QCOMPARE(wake % 16, 0);
        const int shownBefore = ScrollModel::shown(m.left());
        for (; t < wake; ++t) {
            every.advanceTo(t, speed, wait);
            if (t % 16 == 0)
                QCOMPARE(ScrollModel::shown(every.left()), shownBefore);
        }
        m.advanceTo(wake, speed, wait);
        every.advanceTo(wake, speed, wait);
        QCOMPARE(m.x(), every.x());
        QCOMPARE(m.left(), every.left());
        QVERIFY(ScrollModel::shown(m.left()) != shownBefore);
        ++wakes;
    }
    QVERIFY2(wakes <= maxWakes, qPrintable(QString::number(wakes)));
    QCOMPARE(m.heldMs(), 0);
}

void TestScrollModel::stop() {
    ScrollModel m;
    m.start(0, 432, 1080);
    m.advanceTo(50, 200, 1500);
    m.stop();
    QVERIFY(!m.running());
    QCOMPARE(m.left(), 0.0f);
    QCOMPARE(m.advanceTo(100, 200, 1500), 0);
}

QTEST_GUILESS_MAIN(TestScrollModel)
#include "tst_scrollmodel.moc"
