// Stop names in other languages on the strip: where the dots of each
// character go, the round of languages after the Japanese name, and the
// "次は" plate of the board during it.

#include "base/Clock.h"
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/ChimeiOtherLayout.h"
#include "display/PanelArt.h"
#include "panel/ChimeiLanguageCycle.h"
#include "panel/Form1.h"

#include <QPainter>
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

QRgb pixelOf(quint32 colour) {
    return 0xFF000000u | qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The plate's part of the board's surface.
QImage plateOf(const Form1 &board) {
    return board.surface().copy(PanelArt::prefixPlate().toAlignedRect());
}

// Where the plate's light lettering lies; null when it has none.
QRect letteringOf(const QImage &plate) {
    QRect box;
    for (int y = 0; y < plate.height(); ++y)
        for (int x = 0; x < plate.width(); ++x)
            if (qGray(plate.pixel(x, y)) > 120)
                box |= QRect(x, y, 1, 1);
    return box;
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
    void cjkGlyphsSitOnWholeRows_data();
    void cjkGlyphsSitOnWholeRows();
    void roundOfLanguages();
    void longNamesTakeOneWholeScroll();
    void nothingWithoutLanguageOrNames();
    void plateSaysTheLanguagesPrefix();
    void plateBareOnTheFirstStopAndUserPicturesLeftAlone();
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

void TestChimeiOther::cjkGlyphsSitOnWholeRows_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mincho");
    QTest::addColumn<bool>("bold");
    // Characters whose strokes reach the em box's top and bottom.
    QTest::newRow("港前 Sans") << QStringLiteral("zh-Hans") << QStringLiteral("港前") << false
                               << false;
    QTest::newRow("港前 Sans bold")
        << QStringLiteral("zh-Hans") << QStringLiteral("港前") << false << true;
    QTest::newRow("政府 Serif") << QStringLiteral("zh-Hant") << QStringLiteral("政府") << true
                                << false;
    QTest::newRow("政府 Serif bold")
        << QStringLiteral("zh-Hant") << QStringLiteral("政府") << true << true;
    QTest::newRow("이다 Sans") << QStringLiteral("ko") << QStringLiteral("이다") << false << false;
    QTest::newRow("이다 Serif bold")
        << QStringLiteral("ko") << QStringLiteral("이다") << true << true;
}

void TestChimeiOther::cjkGlyphsSitOnWholeRows() {
    // The strip lies a pixel above its frame: of dot row 0 only the lower
    // pixel shows. Chinese and Korean keep to rows 1 to 17, whole on screen,
    // and still take nearly the whole height.
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(bool, mincho);
    QFETCH(bool, bold);
    const QString family = otherFamily(lang, mincho ? GlyphFace::Mincho : GlyphFace::Gothic);
    int dots = 0;
    for (const QChar ch : text) {
        const GlyphDots g = sampleOtherGlyph(QString(ch), family, bold, true);
        QCOMPARE(g.rows[0], 0u);
        QVERIFY2(g.rows[1] || g.rows[2], qPrintable(QString(ch)));
        QVERIFY2(g.rows[16] || g.rows[17], qPrintable(QString(ch)));
        dots += g.count();
    }

    // On the control every dot shows whole: 2 x 2 pixels.
    ChimeiStyle style;
    style.backColor = 0x404040;
    style.fontMode = mincho ? 1 : 0;
    style.fontBold = bold;
    ChimeiCtl_DX strip;
    strip.setBackColor(style.backColor);
    strip.showStrip(drawChimeiOther(style, lang, QString(), text), false);
    const QImage shown = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(432, 56));
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            lit += shown.pixel(x, y) == pixelOf(style.foreColor);
    QCOMPARE(lit, 4 * dots);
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

void TestChimeiOther::plateSaysTheLanguagesPrefix() {
    // The default: "次は" on the plate of the picture, not on the strip.
    // Each language's turn puts its prefix there in the plate's lettering,
    // within the room of "次は"; the Japanese brings "次は" back.
    SteppedClock clock;
    Form1 board;
    board.installBuiltInPicture();
    ChimeiCtl_DX &strip = *board.ChimeiCtl();
    strip.setClock(&clock);
    ChimeiLanguageCycle cycle(&strip, &clock);
    cycle.setLanguages(ChimeiLanguageCycle::offeredLanguages());
    cycle.setStandMs(1000);
    const QImage picture = board.surface();
    const QRect tsugiwa = letteringOf(plateOf(board));
    QVERIFY(tsugiwa.width() > 40);

    board.setFirstStop(false);
    cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Ekimae")},
                         {QStringLiteral("zh-Hans"), QStringLiteral("站前")},
                         {QStringLiteral("zh-Hant"), QStringLiteral("站前")},
                         {QStringLiteral("ko"), QStringLiteral("역앞")}});
    strip.SetChimei(QStringLiteral("駅前"));
    cycle.nameShown(QStringLiteral("駅前"));
    QCOMPARE(board.platePrefix(), std::nullopt);
    QCOMPARE(board.surface(), picture);

    struct Turn {
        QString lang, prefix, name;
    };
    const QList<Turn> turns{
        {QStringLiteral("en"), QStringLiteral("Next"), QStringLiteral("Ekimae")},
        {QStringLiteral("zh-Hans"), QStringLiteral("下一站"), QStringLiteral("站前")},
        {QStringLiteral("zh-Hant"), QStringLiteral("下一站"), QStringLiteral("站前")},
        {QStringLiteral("ko"), QStringLiteral("다음은"), QStringLiteral("역앞")}};
    ChimeiStyle style;
    style.backColor = strip.BackColor();
    style.foreColor = strip.ForeColor();
    QList<QImage> plates;
    for (const auto &[lang, prefix, name] : turns) {
        clock.step(1000);
        cycle.tick();
        QCOMPARE(cycle.showing(), lang);
        QCOMPARE(board.platePrefix(), std::optional<QString>(prefix));
        // Only the plate changes; the strip carries no prefix of its own.
        const QImage now = board.surface();
        const QRect plate = PanelArt::prefixPlate().toAlignedRect();
        QImage outside = now, pictureOutside = picture;
        QPainter(&outside).fillRect(plate, Qt::black);
        QPainter(&pictureOutside).fillRect(plate, Qt::black);
        QCOMPARE(outside, pictureOutside);
        QCOMPARE(strip.stripImage(), drawChimeiOther(style, lang, QString(), name));
        // The lettering stands where "次は" does: centred, no wider (the
        // three wide characters narrowed, "Next" four half cells of it).
        const QImage p = plateOf(board);
        const QRect letters = letteringOf(p);
        QVERIFY2(!letters.isNull(), qPrintable(lang));
        QVERIFY2(letters.left() >= tsugiwa.left() - 2 && letters.right() <= tsugiwa.right() + 2,
                 qPrintable(lang));
        QVERIFY2(qAbs(letters.center().x() - tsugiwa.center().x()) <= 2, qPrintable(lang));
        QVERIFY2(letters.width() >= tsugiwa.width() - 6, qPrintable(lang));
        QVERIFY2(qAbs(letters.top() - tsugiwa.top()) <= 3, qPrintable(lang));
        QVERIFY2(p != plateOf(Form1()), qPrintable(lang));
        plates << p;
    }
    QVERIFY(plates[0] != plates[1] && plates[1] != plates[3]);

    clock.step(1000);
    cycle.tick();
    QCOMPARE(cycle.showing(), QStringLiteral("ja"));
    QCOMPARE(board.platePrefix(), std::nullopt);
    QCOMPARE(board.surface(), picture);

    // A line in a language again, then the next stop: "次は" at once.
    clock.step(1000);
    cycle.tick();
    QVERIFY(board.platePrefix());
    strip.SetChimei(QStringLiteral("市役所前"));
    cycle.nameShown(QStringLiteral("市役所前"));
    QCOMPARE(board.surface(), picture);
}

void TestChimeiOther::plateBareOnTheFirstStopAndUserPicturesLeftAlone() {
    SteppedClock clock;
    Form1 board;
    board.installBuiltInPicture();
    ChimeiCtl_DX &strip = *board.ChimeiCtl();
    strip.setClock(&clock);
    ChimeiLanguageCycle cycle(&strip, &clock);
    cycle.setLanguages({QStringLiteral("en")});
    cycle.setStandMs(1000);
    const QImage picture = board.surface();
    // A display update with the prefix mode `mode`, as the route does it (the
    // first stop drawn with mode 0), then the English turn.
    auto englishTurn = [&](bool first, qint16 mode = 0) {
        board.setFirstStop(first);
        cycle.setOtherNames({{QStringLiteral("en"), QStringLiteral("Ekimae")}});
        strip.setTsugiwaMode(first ? 0 : mode);
        strip.SetChimei(QStringLiteral("駅前"));
        cycle.nameShown(QStringLiteral("駅前"));
        strip.setTsugiwaMode(mode);
        clock.step(1000);
        cycle.tick();
        QCOMPARE(cycle.showing(), QStringLiteral("en"));
    };
    // The first stop has no prefix: the plate stands bare.
    englishTurn(true);
    QCOMPARE(board.platePrefix(), std::optional<QString>(QString()));
    QVERIFY(letteringOf(plateOf(board)).isNull());
    QVERIFY(!letteringOf(plateOf(Form1())).isNull());

    // With "次は" drawn on the strip the first stop still has none; on a
    // later stop both strip and plate carry the prefix.
    englishTurn(true, 1);
    QCOMPARE(board.platePrefix(), std::optional<QString>(QString()));
    englishTurn(false, 2);
    QCOMPARE(board.platePrefix(), std::optional<QString>(QStringLiteral("Next")));
    ChimeiStyle style;
    style.backColor = strip.BackColor();
    style.foreColor = strip.ForeColor();
    QCOMPARE(strip.stripImage(), drawChimeiOther(style, QStringLiteral("en"),
                                                 QStringLiteral("Next"), QStringLiteral("Ekimae")));

    // A user's picture has no plate of ours: it stays as it is.
    QImage user(529, 282, QImage::Format_RGB32);
    user.fill(qRgb(10, 120, 200));
    board.setPicture(PanelPicture::fromImage(user));
    const QImage userShown = board.surface();
    englishTurn(false, 0);
    QCOMPARE(board.platePrefix(), std::optional<QString>(QStringLiteral("Next")));
    QCOMPARE(board.surface(), userShown);
    board.setPicture(PanelPicture::builtIn());
    QVERIFY(board.surface() != picture);
}

QTEST_MAIN(TestChimeiOther)
#include "tst_chimeiother.moc"
