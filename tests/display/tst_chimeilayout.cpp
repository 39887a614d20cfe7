#include "base/ByteString.h"
#include "base/Fonts.h"
#include "display/ChimeiLayout.h"
#include "display/GlyphDots.h"

#include <QPainter>
#include <QTest>

#include <bit>

class TestChimeiLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutions(); }
    void table_data();
    void table();
    void pieces_data();
    void pieces();
    void preparedAsTheTextReadsBack();
    void preparedCutKeepsWholeBytes();
    void replacements_data();
    void replacements();
    void faces_data();
    void faces();
    void prefixFaces();
    void glyphSampling();
    void facesDiffer();
    void tallGlyphsKeepTheirBottomRow_data();
    void tallGlyphsKeepTheirBottomRow();
    void dotsIntoPixelsAsThePainterDraws();
};

using Positions = QList<int>;

void TestChimeiLayout::table_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tsugiwaMode");
    QTest::addColumn<Positions>("xs");
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<int>("startLeft");
    const QString eight = QStringLiteral("一二三四五六七八");
    QTest::newRow("reset text") << QStringLiteral("系統選別中") << 0
                                << Positions{27, 108, 189, 270, 351} << 432 << false << 0;
    QTest::newRow("1 char") << QStringLiteral("駅") << 0 << Positions{188} << 432 << false << 0;
    QTest::newRow("1 char prefix")
        << QStringLiteral("駅") << 1 << Positions{242} << 432 << false << 0;
    QTest::newRow("2 chars") << QStringLiteral("本町") << 0 << Positions{135, 243} << 432 << false
                             << 0;
    QTest::newRow("2 prefix") << QStringLiteral("本町") << 2 << Positions{188, 296} << 432 << false
                              << 0;
    QTest::newRow("3 prefix") << QStringLiteral("市役所") << 1 << Positions{162, 243, 324} << 432
                              << false << 0;
    QTest::newRow("4 chars") << QStringLiteral("中央公園") << 0 << Positions{67, 148, 229, 310}
                             << 432 << false << 0;
    QTest::newRow("4 prefix") << QStringLiteral("中央公園") << 1 << Positions{135, 207, 279, 351}
                              << 432 << false << 0;
    QTest::newRow("5 prefix") << QStringLiteral("系統選別中") << 1
                              << Positions{135, 189, 243, 297, 351} << 432 << false << 0;
    QTest::newRow("6 chars") << QStringLiteral("一二三四五六") << 0
                             << Positions{21, 87, 153, 219, 285, 351} << 432 << false << 0;
    QTest::newRow("6 prefix") << QStringLiteral("一二三四五六") << 2
                              << Positions{108, 162, 216, 270, 324, 378} << 432 << false << 0;
    QTest::newRow("7 chars") << QStringLiteral("一二三四五六七") << 0
                             << Positions{18, 75, 132, 189, 246, 303, 360} << 432 << false << 0;
    QTest::newRow("7 prefix scrolls")
        << QStringLiteral("一二三四五六七") << 1 << Positions{108, 162, 216, 270, 324, 378, 432}
        << 486 << true << 0;
    QTest::newRow("8 fill") << eight << 0 << Positions{0, 54, 108, 162, 216, 270, 324, 378} << 432
                            << false << 0;
    QTest::newRow("8 prefix scrolls")
        << eight << 2 << Positions{108, 162, 216, 270, 324, 378, 432, 486} << 540 << true << 0;
    QTest::newRow("9 from right") << eight + u"九"_qs << 0
                                  << Positions{0, 54, 108, 162, 216, 270, 324, 378, 432} << 486
                                  << true << 432;
    QTest::newRow("single byte") << QStringLiteral("|") << 0 << Positions{188} << 432 << false << 0;
    QTest::newRow("single byte prefix")
        << QStringLiteral("A") << 1 << Positions{242} << 432 << false << 0;
}

void TestChimeiLayout::table() {
    QFETCH(QString, name);
    QFETCH(int, tsugiwaMode);
    QFETCH(Positions, xs);
    QFETCH(int, stripWidth);
    QFETCH(bool, scrolls);
    QFETCH(int, startLeft);
    const ChimeiLayout l = chimeiLayout(LenB_ASCII(name), tsugiwaMode);
    QCOMPARE(l.pieces, xs.size());
    Positions got;
    for (int k = 0; k < l.pieces; ++k)
        got.append(l.pieceX(k));
    QCOMPARE(got, xs);
    QCOMPARE(l.stripWidth, stripWidth);
    QCOMPARE(l.scrolls, scrolls);
    QCOMPARE(l.startLeft, startLeft);
}

void TestChimeiLayout::pieces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("double-byte") << QStringLiteral("次は駅")
                                 << QStringList{u"次"_qs, u"は"_qs, u"駅"_qs};
    QTest::newRow("odd tail") << QStringLiteral("駅A") << QStringList{u"駅"_qs, u"A"_qs};
    QTest::newRow("two single bytes") << QStringLiteral("AB駅") << QStringList{u"AB"_qs, u"駅"_qs};
    // A single byte shifts the pairing: the next pieces cut double-byte codes.
    QTest::newRow("shifted") << QStringLiteral("A駅")
                             << QStringList{Cp932::decode("A\x89"), Cp932::decode("\x77")};
}

void TestChimeiLayout::pieces() {
    QFETCH(QString, name);
    QFETCH(QStringList, pieces);
    QCOMPARE(chimeiPieces(name), pieces);
}

// A prepared name keeps the code of each piece from the one encoding of the
// name; it must be the code the piece's own text encodes to, for every
// character, placed at the start of a piece and shifted by a single byte (where
// the pieces pair a trail byte with what follows: "\x88\xFA" + "J" pairs into
// FA 4A, which the encoder writes as 87 54).
void TestChimeiLayout::preparedAsTheTextReadsBack() {
    QStringList chars;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[] = {char(lead), char(trail)};
            const QString c = Cp932::decode(QByteArray(pair, 2));
            if (c.size() == 1 && c != QChar(QChar::ReplacementCharacter))
                chars.append(c);
        }
    QVERIFY(chars.size() > 7000);
    chars += {u"A"_qs, u"ｱ"_qs, u"丨"_qs, u"↓"_qs, u"ë"_qs};
    const QStringList after = {u""_qs, u"J"_qs, u"Y"_qs, u"亜"_qs, u"ｱ"_qs};
    int checked = 0;
    for (const QString &c : std::as_const(chars))
        for (const QString &lead : {u""_qs, u"A"_qs})
            for (const QString &tail : after) {
                const QString name = lead + c + tail;
                const ChimeiName prepared = prepareChimeiName(name);
                QCOMPARE(prepared.bytes, Cp932::encode(name));
                const QByteArray &bytes = prepared.bytes;
                QCOMPARE(prepared.pieces.size(), (bytes.size() + 1) / 2);
                for (qsizetype k = 0; k < prepared.pieces.size(); ++k) {
                    const ChimeiPiece &piece = prepared.pieces[k];
                    QCOMPARE(piece.text, Cp932::decode(bytes.mid(2 * k, 2)));
                    QCOMPARE(piece.drawn, replaceChimeiPiece(piece.text));
                    if (piece.code != chimeiCode(piece.drawn))
                        QFAIL(qPrintable(u"%1 piece %2"_qs.arg(name).arg(k)));
                    ++checked;
                }
            }
    QVERIFY(checked > 100000);
    const ChimeiName shifted = prepareChimeiName(Cp932::decode("A\x88\xFA") + u"J"_qs);
    QCOMPARE(shifted.pieces[1].text, u"Ⅰ"_qs);
    QCOMPARE(shifted.pieces[1].code, 0x8754);
}

void TestChimeiLayout::preparedCutKeepsWholeBytes() {
    // Cut inside a double-byte character, its lead byte stays as "?"; cut
    // between characters, the bytes stay as they are.
    const ChimeiName inside = prepareChimeiName(u"A駅駅"_qs, 4);
    QCOMPARE(inside.bytes, QByteArray("A\x89\x77?"));
    QCOMPARE(inside.pieces.last().text, Cp932::decode("\x77?"));
    const ChimeiName between = prepareChimeiName(u"駅駅駅"_qs, 4);
    QCOMPARE(between.bytes, Cp932::encode(u"駅駅"_qs));
    QCOMPARE(prepareChimeiName(u"駅"_qs, 4).bytes, Cp932::encode(u"駅"_qs));
    QCOMPARE(prepareChimeiName(u"駅"_qs, 1).bytes, QByteArray("?"));
}

void TestChimeiLayout::replacements_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("down arrow") << u"↓"_qs << u"→"_qs;
    QTest::newRow("up arrow") << u"↑"_qs << u"←"_qs;
    QTest::newRow("kanji stick") << u"丨"_qs << u"ー"_qs;
    QTest::newRow("full-width bar") << u"｜"_qs << u"－"_qs;
    QTest::newRow("single-byte bar") << u"|"_qs << u"|"_qs;
    QTest::newRow("only whole pieces") << u"↓↓"_qs << u"↓↓"_qs;
    QTest::newRow("one replacement") << u"→"_qs << u"→"_qs;
}

void TestChimeiLayout::replacements() {
    QFETCH(QString, piece);
    QFETCH(QString, drawn);
    QCOMPARE(replaceChimeiPiece(piece), drawn);
}

void TestChimeiLayout::faces_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("fontMode");
    QTest::addColumn<bool>("mincho");
    QTest::newRow("0 kanji") << u"駅"_qs << 0 << false;
    QTest::newRow("1 kana") << u"あ"_qs << 1 << true;
    QTest::newRow("2 kana Mincho") << u"あ"_qs << 2 << true;
    QTest::newRow("2 kanji Gothic") << u"駅"_qs << 2 << false;
    QTest::newRow("2 first kanji 0x889F") << u"亜"_qs << 2 << false;
    QTest::newRow("2 single byte counts as kanji") << u"A"_qs << 2 << false;
    QTest::newRow("3 kanji Mincho") << u"駅"_qs << 3 << true;
    QTest::newRow("3 katakana Gothic") << u"バ"_qs << 3 << false;
    QTest::newRow("4 letter A 0x8260 Gothic") << u"Ａ"_qs << 4 << false;
    QTest::newRow("4 digit 0 0x824F Gothic") << u"０"_qs << 4 << false;
    QTest::newRow("4 letter z 0x829A Gothic") << u"ｚ"_qs << 4 << false;
    QTest::newRow("4 hiragana a 0x82A0 Mincho") << u"ぁ"_qs << 4 << true;
    QTest::newRow("4 kanji Mincho") << u"駅"_qs << 4 << true;
    QTest::newRow("4 single-byte A Mincho") << u"A"_qs << 4 << true;
    QTest::newRow("-1 Gothic") << u"あ"_qs << -1 << false;
    QTest::newRow("5 Gothic") << u"あ"_qs << 5 << false;
}

void TestChimeiLayout::faces() {
    QFETCH(QString, piece);
    QFETCH(int, fontMode);
    QFETCH(bool, mincho);
    QCOMPARE(chimeiFace(piece, fontMode) == GlyphFace::Mincho, mincho);
}

void TestChimeiLayout::prefixFaces() {
    using enum GlyphFace;
    const std::optional<GlyphFace> keep;
    const QList<std::pair<std::optional<GlyphFace>, std::optional<GlyphFace>>> want = {
        {Gothic, Gothic}, {Gothic, Mincho}, {Mincho, Mincho}, {Mincho, Gothic}, {keep, keep}};
    for (int mode = 0; mode < 5; ++mode) {
        QCOMPARE(tsugiFace(mode), want[mode].first);
        QCOMPARE(waFace(mode), want[mode].second);
    }
    QCOMPARE(tsugiFace(-1), keep);
}

void TestChimeiLayout::glyphSampling() {
    const GlyphKey key{u"系"_qs, GlyphFace::Gothic, false, 19, 0};
    const QImage raster = renderGlyphRaster(key);
    QCOMPARE(raster.size(), QSize(18, 18));
    const GlyphDots dots = sampleGlyph(key);
    int black = 0;
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i) {
            const QRgb px = raster.pixel(i, j) & 0xFFFFFF;
            QVERIFY2(px == 0 || px == 0xFFFFFF, "raster must be 1-bit");
            QCOMPARE(dots.dot(i, j), px == 0);
            black += px == 0;
        }
    QVERIFY2(black > 40, "the glyph must be inked");
    QCOMPARE(dots.count(), black);
    // The whole glyph sits inside the raster: ink in the top and bottom rows of
    // the em box, so neither face is cut or pushed down.
    int firstRow = -1, lastRow = -1;
    for (int j = 0; j < 18; ++j)
        if (dots.rows[j]) {
            if (firstRow < 0)
                firstRow = j;
            lastRow = j;
        }
    QVERIFY2(firstRow <= 2 && lastRow >= 14,
             qPrintable(QString(QStringLiteral("rows %1..%2")).arg(firstRow).arg(lastRow)));
    // Lower text top moves the dots down by as many rows.
    GlyphKey lower = key;
    lower.top = 4;
    const GlyphDots moved = sampleGlyph(lower);
    for (int j = 0; j + 4 < 18; ++j)
        QCOMPARE(moved.rows[j + 4], dots.rows[j]);
    // Cached and sampled agree; the cache keeps one entry per key.
    GlyphCache cache;
    QCOMPARE(cache.dots(key), dots);
    cache.dots(key);
    cache.dots(lower);
    QCOMPARE(cache.size(), 2);
    QCOMPARE(sampleGlyph({QString(), GlyphFace::Gothic, false, 19, 0}).count(), 0);
}

void TestChimeiLayout::facesDiffer() {
    const GlyphDots gothic = sampleGlyph({u"駅"_qs, GlyphFace::Gothic, false, 19, 0});
    const GlyphDots mincho = sampleGlyph({u"駅"_qs, GlyphFace::Mincho, false, 19, 0});
    const GlyphDots bold = sampleGlyph({u"駅"_qs, GlyphFace::Gothic, true, 19, 0});
    QVERIFY(gothic != mincho);
    QVERIFY(bold.count() > gothic.count());
}

void TestChimeiLayout::tallGlyphsKeepTheirBottomRow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mincho");
    QTest::newRow("別 Gothic") << u"別"_qs << false;
    QTest::newRow("競 Gothic") << u"競"_qs << false;
    QTest::newRow("央 Mincho") << u"央"_qs << true;
    QTest::newRow("国 Gothic") << u"国"_qs << false;
}

void TestChimeiLayout::tallGlyphsKeepTheirBottomRow() {
    // Printed one row higher, the raster loses the glyph's row 0 and gains what
    // would lie in row 18 at the normal place. The counts agree only when
    // nothing of the glyph falls below the raster.
    QFETCH(QString, text);
    QFETCH(bool, mincho);
    const GlyphFace face = mincho ? GlyphFace::Mincho : GlyphFace::Gothic;
    const GlyphDots atTop = sampleGlyph({text, face, false, 19, 0});
    const GlyphDots higher = sampleGlyph({text, face, false, 19, -1});
    QVERIFY(atTop.count() > 40);
    QCOMPARE(higher.count(), atTop.count() - std::popcount(atTop.rows[0]));
}

void TestChimeiLayout::dotsIntoPixelsAsThePainterDraws() {
    // The strip writes dots straight into its pixels; they must be the 2 x 2
    // squares a painter fills, clipped at the strip's edges.
    const GlyphDots dots = sampleGlyph({u"競"_qs, GlyphFace::Gothic, false, 19, 0});
    QVERIFY(dots.count() > 50);
    const QRgb colour = qRgb(255, 192, 128);
    for (const QPoint at : {QPoint(10, 0), QPoint(-20, -4), QPoint(90, 30)}) {
        QImage painted(120, 56, QImage::Format_RGB32), written(120, 56, QImage::Format_RGB32);
        painted.fill(qRgb(64, 64, 64));
        written.fill(qRgb(64, 64, 64));
        {
            QPainter p(&painted);
            paintGlyphDots(p, at.x(), at.y(), dots, QColor(colour));
        }
        paintGlyphDots(written, at.x(), at.y(), dots, colour);
        QCOMPARE(written, painted);
    }
}

QTEST_MAIN(TestChimeiLayout)
#include "tst_chimeilayout.moc"
