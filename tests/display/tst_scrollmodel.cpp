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
    void stallIsAPause();
    void stallDuringThePause();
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

void TestScrollModel::stallIsAPause() {
    // Speed 100: 0.5 pixel a pass. Frames every 16 ms keep up; then the
    // clock runs 600 ms ahead at once, as when the GUI thread has stalled.
    ScrollModel m;
    m.setCatchUpLimit(32);
    m.start(0, 432, 5000);
    for (qint64 t = 0; t <= 96; t += 16)
        QVERIFY(m.advanceTo(t, 100, 1500) <= 17);
    QCOMPARE(m.passes(), 97);
    const double before = m.x();
    // Only the last 32 ms are caught up (plus the pass due now): the name goes
    // on from where it stood, 16.5 pixels, not 300.
    QCOMPARE(m.advanceTo(696, 100, 1500), 33);
    QCOMPARE(m.x(), before - 33 * 0.5);
    QCOMPARE(m.heldMs(), 567);
    // From there one pass a millisecond again.
    QCOMPARE(m.advanceTo(712, 100, 1500), 16);
    QCOMPARE(m.heldMs(), 567);
    // A new scroll starts with nothing held and keeps the limit.
    m.start(1000, 432, 5000);
    QCOMPARE(m.heldMs(), 0);
    m.advanceTo(1000, 100, 1500);
    QCOMPARE(m.advanceTo(2000, 100, 1500), 33);
}

void TestScrollModel::stallDuringThePause() {
    // A stall that spans the end of the pause after a wrap lengthens the
    // pause; the name enters from the right edge as always.
    ScrollModel m;
    m.setCatchUpLimit(32);
    m.start(0, 432, 540);
    qint64 t = 0;
    while (m.wraps() == 0)
        m.advanceTo(t++, 200, 1000);
    const qint64 wrapAt = t - 1; // the pause ends at wrapAt + 1000
    m.advanceTo(wrapAt + 990, 200, 1000);
    QCOMPARE(m.left(), 432.0f);
    QCOMPARE(m.advanceTo(wrapAt + 3000, 200, 1000), 33);
    QCOMPARE(m.left(), static_cast<float>(431 - 1 - 2 * 32));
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
