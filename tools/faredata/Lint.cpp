/*
 * Checks a route in two passes: the first follows each fare column down the whole route, the
 * second takes ticket numbers and names row by row. Both append to one list, which lintRows sorts
 * by row at the end. Rows are counted from 1 throughout, so row r is rows[r - 1].
 */
#include "Lint.h"

#include "base/ByteString.h"
#include "base/Fonts.h"
#include "display/ChimeiLayout.h"
#include "display/GlyphDots.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int FareCells = 12;

QString quoted(const QString &s) {
    return QStringLiteral("「") + s + QStringLiteral("」");
}

// Each fare is held against the highest one so far for its ticket, not just the row before. With
// 200, 180, 190, rows 2 and 3 are both reported against the 200 of row 1.
void lintFares(const QList<FareRow> &rows, QList<LintFinding> &out) {
    for (int k = 1; k <= FareCells; ++k) {
        int highest = 0, highestRow = 0;
        for (int r = 1; r <= rows.size(); ++r) {
            const qint16 v = rows[r - 1].fare(k);
            if (v == -1) {
                // A marker the board shows by the cell's zero mode: worth a
                // look, not a fault by itself.
                out.append({r, LintFinding::Kind::Info,
                            QStringLiteral("fare cell %1 holds the marker -1").arg(k)});
                // The marker leaves the highest fare as it was, so 150, -1, 140 still reports the
                // 140 against 150.
                continue;
            }
            if (v < highest)
                out.append({r, LintFinding::Kind::Problem,
                            QStringLiteral("the fare for ticket %1 falls to %2 from %3 at row %4")
                                .arg(k)
                                .arg(v)
                                .arg(highest)
                                .arg(highestRow)});
            // Strictly greater, so the finding names the first row that reached the highest fare.
            if (v > highest) {
                highest = v;
                highestRow = r;
            }
        }
    }
}

void lintName(int r, const QString &name, QList<LintFinding> &out) {
    // Spaces alone count as empty, and the glyph and width checks are then skipped.
    if (name.trimmed().isEmpty()) {
        out.append({r, LintFinding::Kind::Problem, QStringLiteral("the stop name is empty")});
        return;
    }
    QString undrawn, narrow;
    // Whole code points, so a character stored as a surrogate pair is looked up and reported as
    // one.
    for (char32_t c : name.toUcs4()) {
        const QString text = QString::fromUcs4(&c, 1);
        if (LenB_ASCII(text) == 1)
            narrow += text;
        // The glyph looked up is that of the replaced form, while the finding names the character
        // as the data has it.
        const QString shown = replaceChimeiPiece(text);
        if (!QChar::isSpace(c) && !stopNameFaceDraws(shown.toUcs4().value(0)))
            undrawn += text;
    }
    if (!undrawn.isEmpty())
        out.append({r, LintFinding::Kind::Problem,
                    QStringLiteral("the stop-name face has no glyph for %1 in %2")
                        .arg(quoted(undrawn), quoted(name))});
    if (!narrow.isEmpty())
        out.append({r, LintFinding::Kind::Problem,
                    QStringLiteral("%1 holds single-byte characters %2; the board draws two "
                                   "bytes a character, so what follows them is drawn wrong "
                                   "(faredata build --full-width writes their full-width forms)")
                        .arg(quoted(name), quoted(narrow))});

    const int bytes = LenB_ASCII(name);
    const int characters = bytes / 2;
    // At most one of the two is reported. The second asks again with the prefix on, and leaves out
    // row 1, which the board shows without it.
    if (chimeiLayout(bytes, 0).scrolls)
        out.append({r, LintFinding::Kind::Info,
                    QStringLiteral("%1 (%2 characters) is too long to stand and scrolls")
                        .arg(quoted(name))
                        .arg(characters)});
    else if (r > 1 && chimeiLayout(bytes, 1).scrolls)
        out.append({r, LintFinding::Kind::Info,
                    QStringLiteral("%1 (%2 characters) scrolls when 「次は」 is shown")
                        .arg(quoted(name))
                        .arg(characters)});
}

} // namespace

bool stopNameFaceDraws(char32_t c) {
    installFontSubstitutions();
    // The metrics are built once, at the first call, so the substitutions must be in place before
    // that.
    static const QFontMetrics metrics = [] {
        QFont font(glyphFamily(GlyphFace::Gothic));
        font.setPixelSize(glyphPixelSize(14));
        return QFontMetrics(font);
    }();
    return metrics.inFontUcs4(c);
}

QList<LintFinding> lintRows(const QList<FareRow> &rows, const QList<int> &badNames) {
    QList<LintFinding> out;
    lintFares(rows, out);
    for (int r = 1; r <= rows.size(); ++r) {
        const FareRow &row = rows[r - 1];
        // Equal numbers pass, since stops may share one; only the row just before is compared.
        if (r > 1 && row.TicketNumber < rows[r - 2].TicketNumber)
            out.append({r, LintFinding::Kind::Problem,
                        QStringLiteral("the ticket number goes down from %1 to %2")
                            .arg(rows[r - 2].TicketNumber)
                            .arg(row.TicketNumber)});
        if (badNames.contains(r))
            out.append({r, LintFinding::Kind::Problem,
                        QStringLiteral("the stored stop name is not valid Shift-JIS")});
        else
            lintName(r, row.StopName, out);
    }
    // Being stable, the sort keeps a row's findings in the order they were made: fares, ticket
    // number, name.
    std::stable_sort(out.begin(), out.end(),
                     [](const LintFinding &a, const LintFinding &b) { return a.row < b.row; });
    return out;
}
