/*
 * Checks how a style number and a padding flag turn into the texts and fonts of twelve number
 * labels, on a real Form1 board and on a fake sink that fails part way. The expected number texts
 * are themselves built with seirikenNumberText, so numberText() pins that function to literal
 * strings and the other tests lean on its result. Font checks cover both the family name set on a
 * label and the pixels it draws.
 */
#include "base/AppError.h"
#include "panel/Form1.h"
#include "panel/SeirikenNumSet.h"
#include "reslib/Prompts.h"

#include <QLabel>
#include <QTest>

namespace {

// Keeps each message instead of opening a box. The two lists grow together, so entry i of one
// belongs to entry i of the other.
class RecordingPrompts : public Prompts {
public:
    QStringList shown;
    QList<Icon> icons;
    void inform(QWidget *, const QString &title, const QString &text, Icon icon) override {
        shown << title + QLatin1Char('|') + text;
        icons << icon;
    }
};

// Fails on the text of one label, after the others before it were written.
class FailingSink : public SeirikenLabelSink {
public:
    // A dash marks a label that was not written yet, which tells it apart from one set to an empty
    // text.
    QStringList texts = QStringList(12, QStringLiteral("-"));
    int failAt = 4;
    void setSeirikenFont(int, const QString &) override {}
    void setSeirikenText(int label, const QString &text) override {
        // Labels count from 1 and the list from 0. Throwing before the store leaves the failing
        // label's dash in place: with failAt 4, texts[3] stays "-".
        if (label == failAt)
            throw AppError(ErrNo::Overflow);
        texts[label - 1] = text;
    }
};

QStringList labelTexts(const Form1 &board) {
    QStringList texts;
    for (int k = 1; k <= 12; ++k)
        texts << board.lblSeiriNum(k)->text();
    return texts;
}

// Both ends are included, so fullWidth(0, 11, true) gives twelve texts, ００ to １１.
QStringList fullWidth(int from, int to, bool pad) {
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << seirikenNumberText(n, pad);
    return out;
}

} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data fills the table,
// and the slot of the same name then runs once for each row.
class TestSeiriken : public QObject {
    Q_OBJECT
private slots:
    void numberText_data();
    void numberText();
    void styles_data();
    void styles();
    void label1FontFollowsTheStyle();
    void labelsDrawAsTheirFontNamesDo_data();
    void labelsDrawAsTheirFontNamesDo();
    void outOfRangeStyles();
    void errorBox();
};

void TestSeiriken::numberText_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << false << QStringLiteral("１");
    QTest::newRow("1 padded") << 1 << true << QStringLiteral("０１");
    // Zero pads like any one-digit number; style 1 starts at 0 and needs this for its first label.
    QTest::newRow("0 padded") << 0 << true << QStringLiteral("００");
    QTest::newRow("10") << 10 << false << QStringLiteral("１０");
    QTest::newRow("10 padded") << 10 << true << QStringLiteral("１０");
    QTest::newRow("12") << 12 << false << QStringLiteral("１２");
}

void TestSeiriken::numberText() {
    QFETCH(int, number);
    QFETCH(bool, pad);
    QFETCH(QString, text);
    QCOMPARE(seirikenNumberText(number, pad), text);
}

void TestSeiriken::styles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pad");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("font1");
    const QString num = QStringLiteral("K_NumC2");
    const QString word = QStringLiteral("ＭＳ Ｐゴシック");
    QTest::newRow("0") << 0 << 0 << fullWidth(1, 12, false) << num;
    QTest::newRow("0 padded") << 0 << 1 << fullWidth(1, 12, true) << num;
    QTest::newRow("1 padded") << 1 << 1 << fullWidth(0, 11, true) << num;
    QTest::newRow("1") << 1 << 0 << fullWidth(0, 11, false) << num;
    // Styles share a word in pairs, picked by (style - 2) / 2: 6 and 7 both give index 2, 券なし. The
    // last word is empty, so styles 10 and 11 leave label 1 blank.
    const char16_t *words[] = {u"な し", u"無 券", u"券なし", u"券無し", u""};
    for (int style = 2; style <= 11; ++style) {
        for (int pad = 0; pad <= 1; ++pad) {
            // The word takes label 1, which leaves eleven labels for numbers. Even styles count 1
            // to 11 and odd ones 2 to 12, so padded style 5 gives 無 券 and then ０２ to １２.
            const bool fromOne = style % 2 == 0;
            QStringList texts{QString::fromUtf16(words[(style - 2) / 2])};
            texts << fullWidth(fromOne ? 1 : 2, fromOne ? 11 : 12, pad != 0);
            QTest::addRow("%d%s", style, pad ? " padded" : "") << style << pad << texts << word;
        }
    }
}

void TestSeiriken::styles() {
    QFETCH(int, style);
    QFETCH(int, pad);
    QFETCH(QStringList, texts);
    QFETCH(QString, font1);
    RecordingPrompts prompts;
    Form1 board;
    board.setPrompts(&prompts);
    // QFETCH needs the column's exact type, so the rows hold int and are narrowed here.
    board.SeirikenNumSet(static_cast<qint16>(style), static_cast<qint16>(pad));
    QCOMPARE(labelTexts(board), texts);
    QCOMPARE(board.lblSeiriNum(1)->font().family(), font1);
    for (int k = 2; k <= 12; ++k)
        QCOMPARE(board.lblSeiriNum(k)->font().family(), QStringLiteral("K_NumC2"));
    QCOMPARE(board.lblSeiriNum(1)->font().pointSizeF(), 12.0);
    QVERIFY(prompts.shown.isEmpty());
    // The spare label is never touched.
    QVERIFY(board.lblSeiriNum(0)->text().isEmpty());
}

// Uses one board for two styles, because a word font left on label 1 by the first call would
// otherwise go unnoticed under the digits of the second.
void TestSeiriken::label1FontFollowsTheStyle() {
    Form1 board;
    board.SeirikenNumSet(6, 0);
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("券なし"));
    QCOMPARE(board.lblSeiriNum(1)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    board.SeirikenNumSet(0, 0);
    QCOMPARE(board.lblSeiriNum(1)->text(), QStringLiteral("１"));
    QCOMPARE(board.lblSeiriNum(1)->font().family(), QStringLiteral("K_NumC2"));
}

// The labels draw their text in the installed face behind their font's name:
// pixel for pixel what a plain label with that font shows.
void TestSeiriken::labelsDrawAsTheirFontNamesDo_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pad");
    QTest::newRow("numbers") << 0 << 0;
    QTest::newRow("numbers from 0, padded") << 1 << 1;
    QTest::newRow("a word in label 1") << 6 << 0;
}

void TestSeiriken::labelsDrawAsTheirFontNamesDo() {
    QFETCH(int, style);
    QFETCH(int, pad);
    Form1 board;
    board.SeirikenNumSet(static_cast<qint16>(style), static_cast<qint16>(pad));
    board.setTicketNumbersVisible(true);
    // DrawChildren without DrawWindowBackground keeps the widget's window background out, so text
    // is compared over the same dark fill.
    const auto drawn = [](QLabel *label) {
        QImage img(label->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(0, 0, 80));
        label->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    };
    for (int k = 1; k <= 12; ++k) {
        QLabel *shown = board.lblSeiriNum(k);
        QLabel plain(shown->text());
        plain.setAttribute(Qt::WA_TranslucentBackground);
        plain.setAutoFillBackground(false);
        plain.setAlignment(shown->alignment());
        plain.setPalette(shown->palette());
        plain.setFont(shown->font());
        plain.resize(shown->size());
        const QImage expected = drawn(&plain);
        QImage blank(expected.size(), expected.format());
        blank.fill(QColor(0, 0, 80));
        // Two blank images would compare equal, so the plain label must first prove that it drew
        // something. A style with an empty word would fail here.
        QVERIFY2(expected != blank, qPrintable(shown->text()));
        QCOMPARE(drawn(shown), expected);
    }
}

// Tries the values just past either end of 0 to 11. Labels 2 to 12 keep their earlier texts and
// label 1 ends up empty; its font is the word font for 12 and the number font for -1.
void TestSeiriken::outOfRangeStyles() {
    Form1 board;
    board.SeirikenNumSet(5, 1); // 無 券, ０２ .. １２
    const QStringList before = labelTexts(board);

    board.SeirikenNumSet(12, 0);
    QStringList expected = before;
    expected[0] = QString();
    QCOMPARE(labelTexts(board), expected);
    QCOMPARE(board.lblSeiriNum(1)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));

    board.SeirikenNumSet(-1, 0);
    QCOMPARE(labelTexts(board), expected);
    QCOMPARE(board.lblSeiriNum(1)->font().family(), QStringLiteral("K_NumC2"));
}

void TestSeiriken::errorBox() {
    RecordingPrompts prompts;
    FailingSink sink;
    // Style 0 writes １ to ３ before label 4 throws. The function has to catch the error itself and
    // report it through prompts, or the exception would leave the test.
    SeirikenNumSet(sink, 0, 0, prompts);
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.icons.value(0), Prompts::Icon::Critical);
    QCOMPARE(prompts.shown.value(0),
             QStringLiteral("エラー！|エラーです！\r\n\r\nコード：6\r\n\r\n内容：") +
                 AppError::describe(6) +
                 QStringLiteral("\r\n\r\nモジュール：IniIO-SeirikenNumSet( )"));
    // What was written before the failure stays.
    QCOMPARE(sink.texts.mid(0, 4), (QStringList{QStringLiteral("１"), QStringLiteral("２"),
                                                QStringLiteral("３"), QStringLiteral("-")}));
    // Label 5 is untouched too, so the failure ended the run instead of skipping one label.
    QCOMPARE(sink.texts.value(4), QStringLiteral("-"));
}

// QTEST_MAIN creates the application object that the widgets need. The moc file is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSeiriken)
#include "tst_seiriken.moc"
