/*
 * Supplies the settings of a first start and the entries of the dialog's drop-down lists. The
 * lists are built afresh on each call and hold no selection; an option stores the index of its
 * entry, so the order here is part of the meaning of a stored setting.
 */
#include "model/Options.h"

#include <QStringList>

Options Options::defaults(const QDate &today) {
    Options o;
    // The other fields keep their member initialisers; this one depends on the day.
    o.TicketFixedDate = today.toString(QStringLiteral("yyyy/MM/dd"));
    return o;
}

namespace OptionLists {

QStringList ticketNumberStyles() {
    struct Entry {
        const char16_t *lead;
        int number;
    };
    // The index is the style that seirikenNumbering() takes, and the number is the one shown on
    // label 12. Entry 2, for example, has a word on label 1 and ends at 11.
    static constexpr Entry entries[] = {
        {u"1,2,3...", 12},           {u"0,1,2...", 11},           {u"「なし」、1,2...", 11},
        {u"「なし」、2,3...", 12},   {u"「無券」、1,2...", 11},   {u"「無券」、2,3...", 12},
        {u"「券なし」、1,2...", 11}, {u"「券なし」、2,3...", 12}, {u"「券無し」、1,2...", 11},
        {u"「券無し」、2,3...", 12}, {u"(無地)、1,2...", 11},     {u"(無地)、2,3...", 12},
    };
    QStringList list;
    for (const Entry &e : entries) {
        // A non-negative number converts to text with one blank before it.
        QString text = QString::fromUtf16(e.lead) + QLatin1Char(' ') + QString::number(e.number);
        // The list is empty only for the first entry, so style 0 alone is marked as the default.
        if (list.isEmpty())
            text += QStringLiteral(" （既定の表示）");
        list << text;
    }
    return list;
}

QStringList stopNameFontModes() {
    return {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
            QStringLiteral("漢字はゴシック、それ以外は明朝"),
            QStringLiteral("漢字は明朝、それ以外はゴシック"),
            QStringLiteral("英数字はゴシック、それ以外は明朝")};
}

QStringList tsugiwaModes() {
    return {QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
            QStringLiteral("「次は」を表示（同じ大きさ）")};
}

QStringList tsugiwaFontModes() {
    return {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
            QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")};
}

// A last below 1 gives an empty list.
QStringList numbers(int last) {
    QStringList list;
    for (int i = 1; i <= last; ++i)
        list << QString::number(i);
    return list;
}

} // namespace OptionLists
