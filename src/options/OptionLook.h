#pragma once
// Controls of the options dialog that the standard widgets do not draw as
// the dialog needs: colour buttons whose face is the colour they hold, and
// radio buttons whose caption wraps onto further lines.

#include "base/Colour.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class QPainter;

// Draws `text` in `area` broken into lines where a Japanese reader expects
// (display/CaptionBreak), each line aligned by `alignment`, the block at the
// top or centred as `alignment` says.
void drawBrokenText(QPainter &p, const QRectF &area, const QString &text, Qt::Alignment alignment);

// A note whose text breaks onto further lines within its width.
class NoteLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A button whose whole face shows its colour.
class ColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourButton(QWidget *parent = nullptr);

    Colour colour() const { return m_colour; }
    void setColour(Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_colour = 0;
};

// A radio button whose caption breaks onto further lines within its width;
// a click anywhere on it selects it.
class WrappingRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// A page button: a push button that stays down while its page is in front.
// Its caption breaks at full-width blanks first, then where a reader expects.
class PageButton : public QPushButton {
    Q_OBJECT
public:
    PageButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
