#pragma once
// The main module: the numbering of the twelve ticket-number labels above the
// fare cells.

#include "base/Board.h"
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// What the labels are to show for one numbering style.
struct SeirikenNumbering {
    static constexpr int LabelCount = Board::FareCells;
    // The face of label 1.
    QString label1Font;
    // Texts of labels 1..12 (index 0 is label 1); no value leaves a label as it is.
    std::array<std::optional<QString>, LabelCount> texts;
};

// The face the labels use and the ordinary face label 1 switches to for words.
QString seirikenNumberFont(); // "K_NumC2"
QString seirikenWordFont();   // "ＭＳ Ｐゴシック"

// A number as a label shows it: "00" when padding, then full-width digits.
QString seirikenNumberText(int number, bool zeroPad);

// The label texts for a style (the index of the style list) and the padding flag.
SeirikenNumbering seirikenNumbering(qint16 style, qint16 zeroPad);

// The text of the error box of SeirikenNumSet.
QString seirikenErrorText(int number, const QString &description);

// Where SeirikenNumSet writes: the twelve labels of the board.
class SeirikenLabelSink {
public:
    virtual ~SeirikenLabelSink() = default;
    virtual void setSeirikenFont(int label, const QString &family) = 0; // label 1..12
    virtual void setSeirikenText(int label, const QString &text) = 0;
};
