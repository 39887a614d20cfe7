/*
 * Draws a stop's name in another language over an already finished board, and lays such boards out
 * on a sheet. The single board starts as the ordinary one; its strip is then painted over and, on
 * the built-in panel, its prefix plate too. The sheet uses that for each cell that has a name and
 * the ordinary board for the rest. Stops count from 1 throughout, while lists and sheet cells
 * count from 0.
 */
#include "RenderLanguages.h"

#include "base/Colour.h"
#include "display/ChimeiOtherLayout.h"
#include "display/PanelArt.h"
#include "display/PanelLayout.h"

#include <QPainter>

QImage renderBoardInLanguage(const QList<FareRow> &rows, int row, const QString &routeNumber,
                             const BoardSettings &settings, const QString &lang,
                             const QString &name) {
    QImage board = renderBoard(rows, row, routeNumber, settings);
    const Options &o = settings.options;
    ChimeiStyle style;
    style.backColor = o.StopNameBackColor;
    style.foreColor = o.StopNameForeColor;
    style.fontMode = o.StopNameFontMode;
    style.fontBold = o.StopNameBold == 1;
    style.tsugiwaColor = o.TsugiwaColor;
    style.tsugiwaBold = o.TsugiwaBold == 1;
    // This mode governs the strip alone; the plate below carries the prefix from stop 2 on
    // whatever the mode is.
    const bool prefix = row != 1 && o.TsugiwaMode >= 1 && o.TsugiwaMode <= 2;
    const QImage strip = drawChimeiOther(style, lang, prefix ? otherPrefix(lang) : QString(), name);
    QPainter p(&board);
    const QRect frame = PanelLayout::Strip;
    // The strip image is placed one pixel above the frame, so the clip is what keeps it off the
    // rest of the board.
    p.setClipRect(frame);
    p.fillRect(frame, toQColor(style.backColor));
    // A line too long to stand is drawn as it starts, from the left edge.
    p.drawImage(QPoint(frame.left(), frame.top() - 1), strip);
    // The built-in panel's plate says the language's prefix, bare on the
    // first stop, as the board shows it in that language's turn.
    if (settings.picture.kind == PanelPicture::Kind::BuiltIn) {
        // Left on, the clip would cut away any part of the plate outside the strip.
        p.setClipping(false);
        PanelArt::paintPrefixPlate(p, row == 1 ? QString() : otherPrefix(lang),
                                   otherFamily(lang, GlyphFace::Gothic));
    }
    return board;
}

QImage renderLanguageSheet(const QList<FareRow> &rows, const QString &routeNumber,
                           const BoardSettings &settings, const StopNames &names,
                           const QStringList &langs) {
    const int n = static_cast<int>(rows.size());
    // Column 0 is the ordinary board: 10 stops in 2 languages make 3 columns by 10 rows.
    const int columns = 1 + static_cast<int>(langs.size());
    QImage sheet = BoardSheet::page(columns, n);
    QPainter p(&sheet);
    for (int r = 1; r <= n; ++r) {
        for (int c = 0; c < columns; ++c) {
            QString caption = QString::number(r) + QStringLiteral("  ");
            QImage board;
            const QString lang = c == 0 ? QString() : langs[c - 1];
            const QString name = c == 0 ? QString() : names.name(r, lang);
            // Empty both in column 0 and where a language lacks this stop; c > 0 then tells the
            // two apart and adds the language with a dash to the caption.
            if (name.isEmpty()) {
                board = renderBoard(rows, r, routeNumber, settings);
                caption += rows[r - 1].StopName;
                if (c > 0)
                    caption += QStringLiteral("  (") + lang + QStringLiteral(": —)");
            } else {
                board = renderBoardInLanguage(rows, r, routeNumber, settings, lang, name);
                caption += lang + QStringLiteral(": ") + name;
            }
            BoardSheet::put(p, c, r - 1, board, caption);
        }
    }
    return sheet;
}
