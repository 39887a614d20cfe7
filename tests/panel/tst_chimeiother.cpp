// Stop names in other languages on the strip: where the dots of each
// character go, and the round of languages after the Japanese name.

#include "base/Clock.h"
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/ChimeiOtherLayout.h"
#include "panel/ChimeiLanguageCycle.h"

#include <QTest>

namespace {

// Dot columns of the strip image that hold at least one lit dot.
QList<int> litColumns(const QImage &image, quint32 back) {
    const QRgb bg = 0xFF000000u | qRgb(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
    QList<int> out;
    for (int col = 0; col * 3 < image.width(); ++col)
        for (int row = 0; row < 18; ++row)
            if (image.pixel(col * 3, row * 3) != bg) {
                out << col;
                break;
            }
    return out;
}

QList<int> glyphColumns(const GlyphDots &dots) {
    QList<int> out;
    for (int i = 0; i < GlyphDots::Size; ++i)
        for (int j = 0; j < GlyphDots::Size; ++j)
            if (dots.dot(i, j)) {
                out << i;
                break;
            }
    return out;
}

} // namespace

class TestChimeiOther : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }
    void nextShiyakushoMae_data();
    void nextShiyakushoMae();
    void standingLinesAreCentred();
    void chineseAndKoreanHaveGlyphs();
    void roundOfLanguages();
    void longNamesTakeOneWholeScroll();
    void nothingWithoutLanguageOrNames();
};

void TestChimeiOther::nextShiyakushoMae_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("ch");
    QTest::addColumn<int>("dotColumn"); // the first dot column of its half cell
    // "Next", two blank half cells, then the name: 20 half cells of 9 dots.
    const QString line = QStringLiteral("Next  Shiyakusho-mae");
    for (int k = 0; k < line.size(); ++k)
        if (line[k] != QLatin1Char(' '))
            QTest::addRow("%d %c", k, line[k].toLatin1()) << k << QString(line[k]) << 9 * k;
}

void TestChimeiOther::nextShiyakushoMae() {
    QFETCH(int, index);
    QFETCH(QString, ch);
    QFETCH(int, dotColumn);
    ChimeiStyle style;
    OtherLayout layout;
    const QImage image = drawChimeiOther(style, QStringLiteral("en"), QStringLiteral("Next"),
                                         QStringLiteral("Shiyakusho-mae"), &layout);
    QCOMPARE(layout.lineWidth, 540);
    QVERIFY(layout.scrolls);
    QCOMPARE(layout.stripWidth, 540);
    QCOMPARE(layout.startLeft, 432);
    QCOMPARE(image.size(), QSize(540, 56));

    const int glyph = index < 4 ? index : index - 2;
    QCOMPARE(layout.glyphs[glyph].text, ch);
    QCOMPARE(layout.glyphs[glyph].x, dotColumn * 3);
    QCOMPARE(layout.glyphs[glyph].prefix, index < 4);

    // Within its half cell the strip holds the letter's own dots, in the
    // prefix colour for "Next", and nothing spills into the next cell.
    const GlyphDots dots =
        sampleOtherGlyph(ch, otherFamily(QStringLiteral("en"), GlyphFace::Gothic), false, false);
    QVERIFY(dots.count() > 5);
    QVERIFY(glyphColumns(dots).last() < 9);
    const quint32 want = index < 4 ? style.tsugiwaColor : style.foreColor;
    const QRgb wantPixel = 0xFF000000u | qRgb(want & 0xFF, (want >> 8) & 0xFF, (want >> 16) & 0xFF);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 18; ++j) {
            const bool lit = image.pixel((dotColumn + i) * 3, j * 3) == wantPixel;
            QVERIFY2(lit == dots.dot(i, j), qPrintable(QStringLiteral("dot %1,%2").arg(i).arg(j)));
        }
    // The two blank half cells between prefix and name stay dark.
    const QList<int> lit = litColumns(image, style.backColor);
    for (int c = 36; c < 54; ++c)
        QVERIFY(!lit.contains(c));
}

void TestChimeiOther::standingLinesAreCentred() {
    // "Ekimae" alone: 6 half cells (162 px) centred on whole dots in 432.
    OtherLayout l = chimeiOtherLayout(QString(), QStringLiteral("Ekimae"));
    QVERIFY(!l.scrolls);
    QCOMPARE(l.glyphs.first().x, 135);
    QCOMPARE(l.glyphs.last().x, 135 + 5 * 27);
    // With "Next": the prefix stays at 0, the rest moves as one.
    l = chimeiOtherLayout(QStringLiteral("Next"), QStringLiteral("Ekimae"));
    QCOMPARE(l.lineWidth, 12 * 27);
    QCOMPARE(l.glyphs.first().x, 0);
    QCOMPARE(l.glyphs[4].x, 162 + 54);
    // Wide characters take whole cells: 下一站 + gap + 駅前 = 6 + 2 + 4 halves.
    l = chimeiOtherLayout(QStringLiteral("下一站"), QStringLiteral("站前"));
    QCOMPARE(l.lineWidth, 12 * 27);
    QCOMPARE(l.glyphs[1].x, 54);
    QCOMPARE(l.glyphs[4].x - l.glyphs[3].x, 54);
}

void TestChimeiOther::chineseAndKoreanHaveGlyphs() {
    // The board's Japanese face has no Hangul; Noto CJK has.
    for (const auto &[lang, text] :
         QList<QPair<QString, QString>>{{QStringLiteral("ko"), QStringLiteral("시")},
                                        {QStringLiteral("ko"), QStringLiteral("다")},
                                        {QStringLiteral("zh-Hans"), QStringLiteral("车")},
                                        {QStringLiteral("zh-Hant"), QStringLiteral("車")}}) {
        const GlyphDots dots =
            sampleOtherGlyph(text, otherFamily(lang, GlyphFace::Gothic), false, true);
        QVERIFY2(dots.count() > 20, qPrintable(lang + text));
    }
    QVERIFY(otherFamily(QStringLiteral("ko"), GlyphFace::Gothic).contains(QStringLiteral("KR")));
    QVERIFY(otherFamily(QStringLiteral("zh-Hant"), GlyphFace::Mincho)
                .contains(QStringLiteral("Serif CJK TC")));
}

void TestChimeiOther::roundOfLanguages() {
    SteppedClock clock;
    ChimeiCtl_DX strip;
    strip.setClock(&clock);
    ChimeiLanguageCycle cycle(&strip, &clock);
    cycle.setLanguages(
        {QStringLiteral("ko"), QStringLiteral("en")}); // kept in the offered order: en, then ko
    cycle.setStandMs(2000);
    strip.setTsugiwaMode(1);
    cycle.setOtherNames({{QStringLiteral("ko"), QStringLiteral("역앞")},
                         {QStringLiteral("zh-Hans"), QStringLiteral("站前")},
                         {QStringLiteral("en"), QStringLiteral("Ekimae")}});
    strip.SetChimei(QStringLiteral("駅前"));
    cycle.nameShown(QStringLiteral("駅前"));
    const QImage japanese = strip.stripImage();
    QCOMPARE(cycle.showing(), QStringLiteral("ja"));

    clock.step(1999);
    cycle.tick();
    QCOMPARE(cycle.showing(), QStringLiteral("ja"));
    QCOMPARE(strip.stripImage(), japanese);
    clock.step(1);
    cycle.tick();
    QCOMPARE(cycle.showing(), QStringLiteral("en"));
    ChimeiStyle style;
    style.backColor = strip.BackColor();
    style.foreColor = strip.ForeColor();
    QCOMPARE(strip.stripImage(), drawChimeiOther(style, QStringLiteral("en"),
                                                 QStringLiteral("Next"), QStringLiteral("Ekimae")));
    clock.step(2000);
    cycle.tick();
    QCOMPARE(cycle.showing(), QStringLiteral("ko"));
    QCOMPARE(strip.stripImage(), drawChimeiOther(style, QStringLiteral("ko"),
                                                 QStringLiteral("다음은"), QStringLiteral("역앞")));
    clock.step(2000);
    cycle.tick();
    QCOMPARE(cycle.showing(), QStringLiteral("ja"));
    QCOMPARE(strip.stripImage(), japanese);
    QCOMPARE(strip.TsugiwaMode(), qint16(1));

    // The next name ends the round; the first stop has no prefix.
    strip.setTsugiwaMode(0);
    cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Shiyakusho-mae")}});
    strip.SetChimei(QStringLiteral("市役所前"));
    cycle.nameShown(QStringLiteral("市役所前"));
    clock.step(2000);
    cycle.tick();
    QCOMPARE(strip.stripImage(), drawChimeiOther(style, QStringLiteral("en"), QString(),
                                                 QStringLiteral("Shiyakusho-mae")));
}

void TestChimeiOther::longNamesTakeOneWholeScroll() {
    SteppedClock clock;
    ChimeiCtl_DX strip;
    strip.setClock(&clock);
    strip.setSpeed(2000); // 20 pixels a pass
    strip.setScrollStartWait(0);
    ChimeiLanguageCycle cycle(&strip, &clock);
    cycle.setLanguages({QStringLiteral("en")});
    const QString longName = QStringLiteral("一二三四五六七八九十"); // 540 px
    cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Hommachi 1-chome, North Gate")}});
    strip.SetChimei(longName);
    cycle.nameShown(longName);
    QVERIFY(strip.isScrolling());
    // Milliseconds, a frame of 4 ms at a time, until the line changes.
    auto untilChange = [&] {
        const QString was = cycle.showing();
        for (int ms = 4; ms <= 5000; ms += 4) {
            clock.step(4);
            cycle.tick();
            if (cycle.showing() != was)
                return ms;
        }
        return -1;
    };
    // 432 + 540 pixels at 20 a pass, one pass a millisecond: 49 passes.
    int ms = untilChange();
    QVERIFY2(ms >= 48 && ms <= 52, qPrintable(QString::number(ms)));
    QCOMPARE(cycle.showing(), QStringLiteral("en"));
    QVERIFY(strip.isScrolling());
    QCOMPARE(strip.stripWidth(), 28 * 27);
    // The English line scrolls once too (432 + 756 pixels), then the
    // Japanese comes back and scrolls again.
    ms = untilChange();
    QVERIFY2(ms >= 59 && ms <= 64, qPrintable(QString::number(ms)));
    QCOMPARE(cycle.showing(), QStringLiteral("ja"));
    QCOMPARE(strip.stripWidth(), 540);
    QVERIFY(strip.isScrolling());
}

void TestChimeiOther::nothingWithoutLanguageOrNames() {
    SteppedClock clock;
    ChimeiCtl_DX strip;
    strip.setClock(&clock);
    ChimeiLanguageCycle cycle(&strip, &clock);
    cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Ekimae")}});
    strip.SetChimei(QStringLiteral("駅前"));
    cycle.nameShown(QStringLiteral("駅前")); // no language chosen
    QVERIFY(!cycle.running());
    cycle.setLanguages({QStringLiteral("en")});
    strip.SetChimei(QStringLiteral("駅前"));
    cycle.nameShown(QStringLiteral("駅前")); // names were for the earlier call only
    QVERIFY(!cycle.running());
    cycle.setOtherNames({{QStringLiteral("ko"), QStringLiteral("역앞")}});
    cycle.nameShown(QStringLiteral("駅前")); // no name in a chosen language
    QVERIFY(!cycle.running());
    cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Ekimae")}});
    cycle.nameShown(QString()); // the display clear
    QVERIFY(!cycle.running());
    const QImage before = strip.stripImage();
    clock.step(10000);
    cycle.tick();
    QCOMPARE(strip.stripImage(), before);
}

QTEST_MAIN(TestChimeiOther)
#include "tst_chimeiother.moc"
