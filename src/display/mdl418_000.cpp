/*
 * Works out what the twelve ticket-number labels show for a numbering style, without touching any
 * control. A style first settles the face and possibly a word for label 1, then the label where
 * numbers start and how far they lag behind the label's index. The result holds optional texts, so
 * a label can be left alone as well as blanked.
 */
#include "display/mdl418_000.h"

QString seirikenNumberFont() {
    return QStringLiteral("K_NumC2");
}

QString seirikenWordFont() {
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString seirikenNumberText(int number, bool zeroPad) {
    QString text = QString::number(number);
    // Padding counts the sign apart: 5 becomes 05 and -5 becomes -05, while 12 stays. It comes
    // before the widening, so the added zero is widened too.
    if (zeroPad && number >= 0 && text.size() < 2)
        text.prepend(QLatin1Char('0'));
    else if (zeroPad && number < 0 && text.size() < 3)
        text.insert(1, QLatin1Char('0'));
    // Every printable ASCII character has its full-width form 0xFEE0 above it.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7f)
            c = QChar(static_cast<char16_t>(u + 0xfee0));
    }
    return text;
}

SeirikenNumbering seirikenNumbering(qint16 style, qint16 zeroPad) {
    SeirikenNumbering n;
    const bool pad = zeroPad != 0;
    if (style < 2) {
        n.label1Font = seirikenNumberFont();
    } else {
        n.label1Font = seirikenWordFont();
        static constexpr const char16_t *words[] = {u"な し", u"無 券", u"券なし", u"券無し"};
        // Two styles share each word: 4 and 5 both give index 1. From style 10 on the text is
        // empty but present, which blanks label 1 instead of leaving it as it is.
        n.texts[0] = style < 10 ? QString::fromUtf16(words[(style - 2) / 2]) : QString();
    }
    if (style < 0 || style > 11)
        return n;
    int first = 1;  // the first label that carries a number
    int offset = 0; // label k shows k - offset
    if (style == 1) {
        offset = 1;
    } else if (style >= 2) {
        first = 2;
        // Style 4 puts 1 to 11 on labels 2 to 12, style 5 puts 2 to 12 there.
        offset = style % 2 == 0 ? 1 : 0;
    }
    for (int k = first; k <= SeirikenNumbering::LabelCount; ++k)
        n.texts[static_cast<size_t>(k - 1)] = seirikenNumberText(k - offset, pad);
    return n;
}

QString seirikenErrorText(int number, const QString &description) {
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("エラーです！") + br + br + QStringLiteral("コード：") +
           QString::number(number) + br + br + QStringLiteral("内容：") + description + br + br +
           QStringLiteral("モジュール：IniIO-SeirikenNumSet( )");
}
