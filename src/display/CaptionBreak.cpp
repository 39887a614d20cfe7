#include "display/CaptionBreak.h"

#include <algorithm>

namespace CaptionBreak {

namespace {

// Marks a line may not start with.
bool noLineStart(QChar c) {
    static const QString marks = QStringLiteral(
        "、。，．,.・：；:;？！?!"
        "ー～」』）］｝〕〉》】ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ…‥々ゝゞヽヾ");
    return marks.contains(c);
}

// Marks a line may not end with.
bool noLineEnd(QChar c) {
    static const QString marks = QStringLiteral("「『（［｛〔〈《【");
    return marks.contains(c);
}

bool isLatin(QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' ||
                                  c == u'/' || c == u':' || c == u'%');
}

bool isHiragana(QChar c) {
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

// A break between s[i - 1] and s[i] (0 < i < size) is allowed.
bool allowed(QStringView s, qsizetype i) {
    const QChar before = s[i - 1];
    const QChar after = s[i];
    if (noLineStart(after) || noLineEnd(before))
        return false;
    if (isLatin(before) && isLatin(after))
        return false;
    return true;
}

// A break there is where a reader pauses: after punctuation or a closing
// mark, before an opening one, or after a particle that ends a word written
// in kanji or katakana (「パネルと」, 「停名の」).
bool good(QStringView s, qsizetype i) {
    if (!allowed(s, i))
        return false;
    const QChar before = s[i - 1];
    const QChar after = s[i];
    static const QString pauses = QStringLiteral("、。，．」』）］】！？");
    static const QString opening = QStringLiteral("「『（［【");
    static const QString particles = QStringLiteral("のとはがをにでへもや");
    if (pauses.contains(before) || opening.contains(after))
        return true;
    if (particles.contains(before) && i >= 2) {
        const QChar word = s[i - 2];
        return !isHiragana(word) && !noLineStart(word) && !pauses.contains(word) &&
               !isHiragana(after);
    }
    return false;
}

// The most characters of s from `from` that fit in `width` (at least one).
qsizetype fitting(QStringView s, qsizetype from, qreal width, const Measure &measure) {
    qsizetype n = 1;
    while (from + n < s.size() && measure(s.sliced(from, n + 1)) <= width)
        ++n;
    return n;
}

// Where a line that starts at `from` and may hold `n` characters ends: the
// last good break in its second half, else the last allowed one, else `n`.
qsizetype breakAt(QStringView s, qsizetype from, qsizetype n) {
    for (qsizetype k = n; k * 2 >= n && k > 0; --k)
        if (good(s, from + k))
            return k;
    for (qsizetype k = n; k > 0; --k)
        if (allowed(s, from + k))
            return k;
    return n;
}

QStringList breakPiece(QStringView s, qreal width, const Measure &measure) {
    QList<qsizetype> starts{0};
    qsizetype from = 0;
    while (measure(s.sliced(from)) > width) {
        const qsizetype n = fitting(s, from, width, measure);
        if (from + n >= s.size())
            break;
        from += breakAt(s, from, n);
        starts << from;
    }
    // A last line too short: the line before it ends earlier, at the last
    // break that gives the last line enough and still fits.
    if (starts.size() >= 2 && s.size() - starts.last() < MinLastLine) {
        const qsizetype prev = starts.at(starts.size() - 2);
        const qsizetype last = starts.last();
        qsizetype chosen = -1;
        for (int pass = 0; pass < 2 && chosen < 0; ++pass)
            for (qsizetype b = last - 1; b > prev; --b) {
                if (s.size() - b < MinLastLine)
                    continue;
                if (measure(s.sliced(b)) > width)
                    break;
                if (pass == 0 ? good(s, b) : allowed(s, b)) {
                    chosen = b;
                    break;
                }
            }
        if (chosen > 0)
            starts.last() = chosen;
    }
    QStringList out;
    for (int i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : s.size();
        out << s.sliced(starts.at(i), end - starts.at(i)).toString();
    }
    return out;
}

} // namespace

QStringList lines(const QString &text, qreal width, const Measure &measure) {
    QStringList out;
    QString normalised = text;
    normalised.replace(QChar(0x3000), QChar(u'\n'));
    for (const QString &piece : normalised.split(QChar(u'\n'), Qt::SkipEmptyParts))
        out << breakPiece(piece, width, measure);
    return out;
}

} // namespace CaptionBreak
