#include "base/ByteString.h"
#include "base/Clock.h"
#include "base/Colour.h"
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/ChimeiLayout.h"
#include "display/GlyphDots.h"

#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr quint32 kBack = 0x404040, kFore = 0x80C0FF, kTsugi = 7977471;

// The dots found on the strip image in the cell at (x, 0), checking on the way
// that every dot is a 2 x 2 square of `colour` on a 3-pixel pitch with
// background around it; a fault gives an empty optional.
std::optional<GlyphDots> readCell(const QImage &img, int x, quint32 colour) {
    const QRgb fore = toQColor(colour).rgb(), back = toQColor(kBack).rgb();
    GlyphDots dots;
    bool ok = true;
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i) {
            const int px = x + 3 * i, py = 3 * j;
            const bool lit = img.pixel(px, py) == fore;
            if (!lit && img.pixel(px, py) != back)
                ok = false; // a colour that is neither dot nor background
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b)
                    if ((img.pixel(px + a, py + b) == fore) != lit)
                        ok = false; // not a full 2 x 2 square
            if (img.pixel(px + 2, py) != back ||
                (py + 2 < img.height() && img.pixel(px, py + 2) != back))
                ok = false; // no gap on the pitch
            if (lit)
                dots.rows[j] |= 1u << i;
        }
    if (!ok)
        return std::nullopt;
    return dots;
}

std::optional<GlyphDots> expected(const QString &text, GlyphFace face = GlyphFace::Gothic,
                                  bool bold = false, int px = 19, int top = 0) {
    return sampleGlyph({text, face, bold, px, top});
}

// A clock the test moves by hand.
struct ManualClock : Clock {
    qint64 ms = 0;
    QDateTime now() const override { return {}; }
    qint64 steadyMs() const override { return ms; }
};

// What the control should show with the strip at its place: the strip's
// image at (left, -1), the frame's background around it.
QImage composed(const ChimeiCtl_DX &c) {
    QImage out(432, 56, QImage::Format_RGB32);
    out.fill(toQColor(c.BackColor()));
    const QRect place = c.stripGeometry();
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 432; ++x) {
            const QPoint at = QPoint(x, y) - place.topLeft();
            if (place.contains(x, y) && at.y() < c.stripImage().height())
                out.setPixel(x, y, c.stripImage().pixel(at));
        }
    return out;
}

// The pixels on the screen (the window's backing store) at `area` of the
// window that holds `w`.
QImage onScreen(QWidget *w, const QRect &area) {
    QWidget *top = w->window();
    return top->screen()
        ->grabWindow(top->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(area);
}

// Moves the clock on to `to` ten milliseconds at a time, bringing the scroll
// along as the frame timer does.
void runTo(ChimeiCtl_DX &c, ManualClock &clock, qint64 to) {
    while (clock.ms < to) {
        clock.ms = std::min(to, clock.ms + 10);
        c.advanceScroll();
    }
}
} // namespace

class TestChimeiCtl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }
    void structureAndDefaults();
    void setters();
    void storedProperties();
    void dotsOfAName();
    void grabbedFrame();
    void replacementsDrawn();
    void prefixColoursAndSizes();
    void boldNameNotBoldPrefix();
    void prefixFontKeepsRasterFace();
    void longNamesScroll();
    void shortNameStopsScroll();
    void emptyNameKeepsScroll();
    void speedZeroBecomesOne();
    void preparedNamesSampledWhenIdle();
    void stallIsAPause();
    void frameTimerMovesALongName();
    void screenShowsEveryFrame();
    void widgetAboveStaysOnTop();
};

void TestChimeiCtl::structureAndDefaults() {
    ChimeiCtl_DX c;
    QCOMPARE(c.size(), QSize(432, 56));
    auto *frame = c.findChild<QWidget *>(u"Picture2"_qs);
    QVERIFY(frame);
    QCOMPARE(frame->geometry(), QRect(0, 0, 432, 58));
    QCOMPARE(c.stripGeometry(), QRect(0, -1, 432, 56));
    QCOMPARE(c.BackColor(), kBack);
    QCOMPARE(c.ForeColor(), kFore);
    QCOMPARE(c.Speed(), qint16(5));
    QCOMPARE(c.ScrollStartWait(), 1500);
    QCOMPARE(c.Mode(), qint16(0));
    QCOMPARE(c.Appearance(), qint16(1));
    QCOMPARE(c.FontMode(), qint16(0));
    QCOMPARE(c.TsugiwaMode(), qint16(0));
    QCOMPARE(c.TsugiwaColor(), kTsugi);
    QVERIFY(!c.FontBold() && !c.TsugiwaBold());
}

void TestChimeiCtl::setters() {
    ChimeiCtl_DX c;
    for (qint16 v : {qint16(3), qint16(-1), qint16(100)}) {
        c.setTsugiwaMode(v);
        QCOMPARE(c.TsugiwaMode(), qint16(0));
    }
    c.setTsugiwaMode(2);
    QCOMPARE(c.TsugiwaMode(), qint16(2));
    c.setFontMode(-1);
    c.setTsugiwaFontMode(-1);
    QCOMPARE(c.FontMode(), qint16(-1));
    QCOMPARE(c.TsugiwaFontMode(), qint16(-1));

    // No setter redraws the name; BackColor erases it.
    c.SetChimei(u"駅"_qs);
    const QImage shown = c.stripImage();
    c.setForeColor(0x0000FF);
    c.setTsugiwaMode(1);
    c.setFontMode(1);
    QCOMPARE(c.stripImage(), shown);
    c.setBackColor(0x102030);
    QImage blank(shown.size(), QImage::Format_RGB32);
    blank.fill(toQColor(0x102030));
    QCOMPARE(c.stripImage(), blank);
    QCOMPARE(c.findChild<QWidget *>(u"Picture2"_qs)->palette().color(QPalette::Window),
             toQColor(0x102030));
    c.setAppearance(0);
    QCOMPARE(c.Appearance(), qint16(0));
    QCOMPARE(c.findChild<QWidget *>(u"Picture2"_qs)->size(), QSize(432, 58));
}

void TestChimeiCtl::storedProperties() {
    ChimeiCtl_DX c;
    // The board's instance differs from the stored defaults only in its colours.
    const auto written = c.writeProperties();
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].first, u"BackColor"_qs);
    QCOMPARE(written[0].second.value<quint32>(), kBack);
    QCOMPARE(written[1].first, u"ForeColor"_qs);
    // Missing values read as their defaults, present ones unchecked.
    c.readProperties({{u"TsugiwaMode"_qs, QVariant::fromValue(qint16(7))},
                      {u"Speed"_qs, QVariant::fromValue(qint16(0))}});
    QCOMPARE(c.TsugiwaMode(), qint16(7));
    QCOMPARE(c.Speed(), qint16(0));
    QCOMPARE(c.BackColor(), 8421504u);
    QCOMPARE(c.ForeColor(), 48895u);
    QCOMPARE(c.ScrollStartWait(), 1500);
}

void TestChimeiCtl::dotsOfAName() {
    ChimeiCtl_DX c;
    const QString name = u"系統選別中"_qs;
    c.SetChimei(name);
    QVERIFY(!c.isScrolling());
    QCOMPARE(c.stripLeft(), 0.0f);
    const QImage img = c.stripImage();
    const int xs[] = {27, 108, 189, 270, 351};
    for (int k = 0; k < 5; ++k) {
        const GlyphDots want = *expected(name.mid(k, 1));
        QVERIFY(want.count() > 40);
        QCOMPARE(readCell(img, xs[k], kFore), std::optional(want));
    }
    // Nothing is drawn left of the first cell or between cells beyond the gap.
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 27; ++x)
            QCOMPARE(img.pixel(x, y), toQColor(kBack).rgb());
}

void TestChimeiCtl::grabbedFrame() {
    // The strip sits one pixel above the frame's top, so the frame shows rows
    // 1..55 of the strip and its own background in the last row.
    ChimeiCtl_DX c;
    c.SetChimei(u"駅"_qs);
    const QImage grabbed = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grabbed.size(), QSize(432, 56));
    const QImage strip = c.stripImage();
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 432; ++x)
            QCOMPARE(grabbed.pixel(x, y), strip.pixel(x, y + 1));
    for (int x = 0; x < 432; ++x)
        QCOMPARE(grabbed.pixel(x, 55), toQColor(kBack).rgb());
}

void TestChimeiCtl::replacementsDrawn() {
    ChimeiCtl_DX c;
    c.SetChimei(u"↓"_qs);
    QCOMPARE(readCell(c.stripImage(), 188, kFore), expected(u"→"_qs));
    c.SetChimei(u"丨"_qs);
    QCOMPARE(readCell(c.stripImage(), 188, kFore), expected(u"ー"_qs));
    // The single-byte bar stays a bar, drawn as one cell in place of one character.
    c.SetChimei(u"|"_qs);
    const GlyphDots bar = readCell(c.stripImage(), 188, kFore).value_or(GlyphDots{});
    QVERIFY(bar.count() > 0);
    QCOMPARE(bar, expected(u"|"_qs));
}

void TestChimeiCtl::prefixColoursAndSizes() {
    ChimeiCtl_DX c;
    c.setTsugiwaMode(1);
    c.SetChimei(u"駅"_qs);
    const QImage img = c.stripImage();
    QCOMPARE(readCell(img, 0, kTsugi), expected(u"次"_qs));
    const GlyphDots wa = readCell(img, 54, kTsugi).value_or(GlyphDots{});
    QCOMPARE(wa, expected(u"は"_qs, GlyphFace::Gothic, false, 16, 4));
    QCOMPARE(readCell(img, 242, kFore), expected(u"駅"_qs));
    // The small "は" is smaller and starts 4 rows lower than the large one.
    const GlyphDots big = *expected(u"は"_qs);
    const GlyphDots small16 = *expected(u"は"_qs, GlyphFace::Gothic, false, 16, 0);
    QVERIFY(wa.count() < big.count());
    for (int j = 0; j + 4 < 18; ++j)
        QCOMPARE(wa.rows[j + 4], small16.rows[j]);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(wa.rows[j], 0u);

    c.setTsugiwaMode(2);
    c.setTsugiwaFontMode(1); // only "は" in Mincho
    c.SetChimei(u"駅"_qs);
    QCOMPARE(readCell(c.stripImage(), 0, kTsugi), expected(u"次"_qs));
    QCOMPARE(readCell(c.stripImage(), 54, kTsugi), expected(u"は"_qs, GlyphFace::Mincho));
}

void TestChimeiCtl::boldNameNotBoldPrefix() {
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.setFontBold(true);
    c.SetChimei(u"本町"_qs);
    const QImage img = c.stripImage();
    QCOMPARE(readCell(img, 0, kTsugi), expected(u"次"_qs));
    QCOMPARE(readCell(img, 54, kTsugi), expected(u"は"_qs));
    QCOMPARE(readCell(img, 188, kFore), expected(u"本"_qs, GlyphFace::Gothic, true));
    QCOMPARE(readCell(img, 296, kFore), expected(u"町"_qs, GlyphFace::Gothic, true));
}

void TestChimeiCtl::prefixFontKeepsRasterFace() {
    ChimeiCtl_DX c;
    c.setFontMode(1);
    c.SetChimei(u"駅"_qs); // leaves the raster in Mincho
    c.setFontMode(0);
    c.setTsugiwaMode(2);
    c.setTsugiwaFontMode(9);
    c.SetChimei(u"駅"_qs);
    QCOMPARE(readCell(c.stripImage(), 0, kTsugi), expected(u"次"_qs, GlyphFace::Mincho));
}

void TestChimeiCtl::longNamesScroll() {
    ManualClock clock;
    ChimeiCtl_DX c;
    c.setClock(&clock);
    c.setSpeed(200);
    // Eight characters fill the strip and stand still.
    c.SetChimei(u"一二三四五六七八"_qs);
    QVERIFY(!c.isScrolling());
    QCOMPARE(c.stripWidth(), 432);
    // With the prefix they become ten cells and scroll from the right edge.
    c.setTsugiwaMode(1);
    c.SetChimei(u"一二三四五六七八"_qs);
    QVERIFY(c.isScrolling());
    QCOMPARE(c.stripWidth(), 540);
    QCOMPARE(c.stripLeft(), 431.0f);
    runTo(c, clock, 100);
    QCOMPARE(c.stripLeft(), 431.0f - 200);
    QCOMPARE(c.stripGeometry(), QRect(231, -1, 540, 56));
    // Seven with the prefix scroll too, on a 486 strip.
    c.SetChimei(u"一二三四五六七"_qs);
    QVERIFY(c.isScrolling());
    QCOMPARE(c.stripWidth(), 486);
    QCOMPARE(c.stripLeft(), 431.0f); // the newer name starts again from the right
}

void TestChimeiCtl::shortNameStopsScroll() {
    ManualClock clock;
    ChimeiCtl_DX c;
    c.setClock(&clock);
    c.SetChimei(u"一二三四五六七八九十"_qs);
    QVERIFY(c.isScrolling());
    runTo(c, clock, 2000);
    QVERIFY(c.stripLeft() < 432.0f);
    c.SetChimei(u"本町"_qs);
    QVERIFY(!c.isScrolling());
    QCOMPARE(c.stripLeft(), 0.0f);
    clock.ms = 4000;
    c.advanceScroll();
    QCOMPARE(c.stripLeft(), 0.0f);
    QCOMPARE(c.stripGeometry(), QRect(0, -1, 432, 56));
}

void TestChimeiCtl::emptyNameKeepsScroll() {
    ManualClock clock;
    ChimeiCtl_DX c;
    c.setClock(&clock);
    c.SetChimei(u"一二三四五六七八九十"_qs);
    runTo(c, clock, 1000);
    const float before = c.stripLeft();
    c.SetChimei(QString());
    QVERIFY(c.isScrolling());
    QCOMPARE(c.stripWidth(), 540);
    QImage blank(540, 56, QImage::Format_RGB32);
    blank.fill(toQColor(kBack));
    QCOMPARE(c.stripImage(), blank);
    runTo(c, clock, 2000);
    QVERIFY(c.stripLeft() < before);
}

void TestChimeiCtl::speedZeroBecomesOne() {
    ManualClock clock;
    ChimeiCtl_DX c;
    c.setClock(&clock);
    c.setSpeed(0);
    c.SetChimei(u"本町"_qs); // a name that stands still leaves Speed alone
    QCOMPARE(c.Speed(), qint16(0));
    c.SetChimei(u"一二三四五六七八九十"_qs);
    QCOMPARE(c.Speed(), qint16(1));
}

void TestChimeiCtl::preparedNamesSampledWhenIdle() {
    GlyphCache::shared().clear();
    ChimeiCtl_DX c;
    c.setFontMode(2); // kanji Gothic, kana Mincho: the faces follow the style
    c.prepareNames({u"藤が丘駅"_qs, u"鳥居↓"_qs});
    // Nothing is sampled until the event loop is idle.
    QCOMPARE(GlyphCache::shared().size(), 0);
    QTRY_COMPARE(GlyphCache::shared().waiting(), 0);
    QCOMPARE(GlyphCache::shared().size(), 7); // 藤 が 丘 駅 鳥 居 and → for ↓
    QVERIFY(GlyphCache::shared().contains({u"が"_qs, GlyphFace::Mincho, false, 19, 0}));
    QVERIFY(GlyphCache::shared().contains({u"→"_qs, GlyphFace::Mincho, false, 19, 0}));
    // Showing a prepared name samples nothing more.
    c.SetChimei(u"藤が丘駅"_qs);
    c.SetChimei(u"鳥居↓"_qs);
    QCOMPARE(GlyphCache::shared().size(), 7);
}

void TestChimeiCtl::stallIsAPause() {
    // Speed 100 moves the name half a pixel a millisecond. After the GUI
    // thread has been held up for 600 ms the name goes on from where it stood:
    // the late frame moves it at most one frame's passes, not 300 px.
    ManualClock clock;
    ChimeiCtl_DX c;
    c.setClock(&clock);
    c.setSpeed(100);
    c.SetChimei(u"一二三四五六七八九十"_qs);
    runTo(c, clock, 200);
    const float before = c.stripLeft();
    QCOMPARE(before, 432.0f - 100);
    clock.ms += 600;
    c.advanceScroll();
    const float jump = before - c.stripLeft();
    const qint64 frame = c.scrollModel().frameInterval();
    QVERIFY(frame >= 4 && frame <= 40);
    QVERIFY2(jump > 0 && jump <= float(frame) * 0.5f + 0.5f, qPrintable(QString::number(jump)));
    QCOMPARE(c.stripGeometry().x(), std::lround(c.stripLeft()));
    // Then at the usual pace: ten milliseconds move it five pixels.
    const float after = c.stripLeft();
    runTo(c, clock, clock.ms + 10);
    QCOMPARE(after - c.stripLeft(), 5.0f);
}

void TestChimeiCtl::frameTimerMovesALongName() {
    // The real clock and the real frame timer, on a shown control.
    ChimeiCtl_DX c;
    c.setSpeed(200);
    c.setScrollStartWait(0);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.SetChimei(u"一二三四五六七八九十"_qs);
    QCOMPARE(c.stripLeft(), 431.0f);
    QTRY_VERIFY_WITH_TIMEOUT(c.stripLeft() < 331.0f, 5000);
    // The frame shows the strip's dots at the place the scroll has reached.
    const int left = c.stripGeometry().x();
    QCOMPARE(left, std::lround(c.stripLeft()));
    const QImage grabbed = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = c.stripImage();
    int dots = 0;
    for (int y = 0; y < 55; ++y)
        for (int x = std::max(0, left); x < std::min(432, left + c.stripWidth()); ++x) {
            QCOMPARE(grabbed.pixel(x, y), image.pixel(x - left, y + 1));
            dots += grabbed.pixel(x, y) == toQColor(kFore).rgb();
        }
    QVERIFY(dots > 100);
}

void TestChimeiCtl::screenShowsEveryFrame() {
    // On a board-like window, frame after frame as the timer brings them
    // (through a wrap, its pause, and a new name of the same width while
    // scrolling), the screen shows the strip at the place the scroll has
    // reached and nothing else in the control's area.
    ManualClock clock;
    QWidget board;
    board.resize(529, 282);
    auto *c = new ChimeiCtl_DX(&board);
    c->move(80, 18);
    c->setClock(&clock);
    c->setSpeed(200);
    c->setScrollStartWait(100);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    c->SetChimei(u"一二三四五六七八九十"_qs);
    const QRect area(80, 18, 432, 56);
    int checked = 0, wraps = 0;
    for (int frame = 0; frame < 80; ++frame) {
        clock.ms = std::max(clock.ms + 1, c->scrollModel().wakeAt());
        c->advanceScroll();
        if (frame == 50)
            c->SetChimei(u"十九八七六五四三二一"_qs);
        if (frame % 3 && frame != 50)
            continue;
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(c, area), composed(*c));
        ++checked;
        wraps = std::max(wraps, int(c->scrollModel().wraps()));
    }
    QVERIFY(checked > 20);
    QVERIFY(wraps >= 1);
}

void TestChimeiCtl::widgetAboveStaysOnTop() {
    // A widget stacked above the strip (the board's clock cells overlap its
    // top rows) keeps its pixels while the name scrolls under it.
    ManualClock clock;
    QWidget board;
    board.resize(529, 282);
    auto *c = new ChimeiCtl_DX(&board);
    c->move(80, 18);
    c->setClock(&clock);
    c->setSpeed(200);
    auto *above = new QWidget(&board);
    above->setGeometry(363, 2, 26, 20);
    above->setAutoFillBackground(true);
    QPalette pal = above->palette();
    pal.setColor(QPalette::Window, Qt::red);
    above->setPalette(pal);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    c->SetChimei(u"一二三四五六七八九十"_qs);
    for (int frame = 0; frame < 30; ++frame) {
        clock.ms = std::max(clock.ms + 1, c->scrollModel().wakeAt());
        c->advanceScroll();
    }
    QCoreApplication::processEvents();
    const QImage shown = onScreen(c, QRect(80, 18, 432, 56));
    const QImage want = composed(*c);
    // Rows 0..3 of the control under the widget above (x 283..308) are red.
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 432; ++x) {
            const bool covered = x >= 283 && x < 309 && y < 4;
            QCOMPARE(shown.pixel(x, y), covered ? QColor(Qt::red).rgb() : want.pixel(x, y));
        }
}

QTEST_MAIN(TestChimeiCtl)
#include "tst_chimeictl.moc"
