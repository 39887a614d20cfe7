/*
 * Maps a name character by character to full-width forms, joining a half-width kana and the sound
 * mark after it into one character. The result is never longer than the input.
 */
#include "FullWidth.h"

#include "base/ByteString.h"

namespace {

// U+FF61 to U+FF9F in order.
constexpr char16_t kKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    u"ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// 63 characters plus the terminating null make 64.
static_assert(sizeof kKana / sizeof kKana[0] == 0xFF9F - 0xFF61 + 2);

constexpr char16_t kVoiced = 0xFF9E, kSemiVoiced = 0xFF9F;

// The kana with the sound mark, or 0 when code page 932 has no such one.
char16_t withMark(char16_t base, char16_t mark) {
    // From ハ on, plain, voiced and semi-voiced forms follow each other in threes: ハ, バ, パ, ヒ.
    const bool ha = base >= u'ハ' && base <= u'ホ' && (base - u'ハ') % 3 == 0;
    if (mark == kSemiVoiced)
        return ha ? static_cast<char16_t>(base + 2) : 0;
    if (base == u'ウ')
        return u'ヴ';
    // Plain and voiced forms alternate from カ to チ; the small ッ then breaks the pairs, so counting
    // starts again at ツ.
    const bool kaToTo =
        base >= u'カ' && base <= u'ト' && base != u'ッ' &&
        ((base <= u'チ' && (base - u'カ') % 2 == 0) || (base >= u'ツ' && (base - u'ツ') % 2 == 0));
    return ha || kaToTo ? static_cast<char16_t>(base + 1) : 0;
}

} // namespace

QString toFullWidth(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        char16_t wide = 0;
        if (c == u' ')
            wide = 0x3000;
        else if (c >= 0x21 && c <= 0x7E)
            wide = static_cast<char16_t>(c + 0xFEE0);
        else if (c >= 0xFF61 && c <= 0xFF9F) {
            wide = kKana[c - 0xFF61];
            if (i + 1 < name.size() && c != kVoiced && c != kSemiVoiced) {
                const char16_t mark = name.at(i + 1).unicode();
                if (mark == kVoiced || mark == kSemiVoiced) {
                    // A mark that does not combine is left for the next round, where it becomes a
                    // character of its own.
                    if (const char16_t marked = withMark(wide, mark)) {
                        wide = marked;
                        ++i;
                    }
                }
            }
        }
        if (wide != 0 && Cp932::canEncode(QString(QChar(wide))))
            out += QChar(wide);
        else
            out += QChar(c);
    }
    return out;
}
