/*
 * Paints wrapped captions and plain colour faces for the options dialog. The button handlers let
 * the style draw bevel, radio mark and focus frame, then put their own text or colour on top.
 * Captions go through drawBrokenText, which measures with the painter's current font, so the
 * painter must carry the right font before the call.
 */
#include "options/OptionLook.h"

#include "display/CaptionBreak.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// The block starts at the top, or lower by half the spare height with AlignVCenter: two lines of
// 12 in an area 44 high start 10 below its top. A block taller than its area gets a negative
// offset and runs over equally above and below.
void drawBrokenText(QPainter &p, const QRectF &area, const QString &text, Qt::Alignment alignment) {
    const QFontMetricsF metrics(p.font());
    const QStringList lines =
        CaptionBreak::lines(text, area.width(), [&metrics](QStringView piece) {
            return metrics.horizontalAdvance(piece.toString());
        });
    const qreal step = metrics.lineSpacing();
    const qreal height = step * qreal(lines.size());
    qreal y = area.top();
    if (alignment & Qt::AlignVCenter)
        y += (area.height() - height) / 2;
    const Qt::Alignment across = alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRectF(area.left(), y, area.width(), step), int(across | Qt::AlignTop), line);
        y += step;
    }
}

void NoteLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    drawBrokenText(p, contentsRect(), text(), Qt::AlignLeft | Qt::AlignTop);
}

ColourButton::ColourButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
}

// Emits no signal, so loading a colour from the options cannot write back to them.
void ColourButton::setColour(Colour colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    // The face inside the bevel is the colour itself, exactly.
    QRect face = rect().adjusted(3, 3, -3, -3);
    if (option.state & QStyle::State_Sunken)
        face.translate(1, 1);
    p.fillRect(face, toQColor(m_colour));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void WrappingRadioButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QStyleOptionButton mark = option;
    // Pinned to the top, so that the mark stands beside the first line of a wrapped caption.
    mark.rect = QRect(indicator.left(), 1, indicator.width(), indicator.height());
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, mark);
    // right() is the mark's last pixel: a mark 13 wide at 0 ends at 12, the text starts at 17 and
    // four pixels stay free.
    const int left = indicator.right() + 5;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    drawBrokenText(p, QRectF(left, 0, width() - left, height()), text(),
                   Qt::AlignLeft | Qt::AlignTop);
}

bool WrappingRadioButton::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

PageButton::PageButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {
    setCheckable(true);
    setAutoDefault(false);
    // Tab reaches it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void PageButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isChecked())
        option.state |= QStyle::State_Sunken;
    // The style would draw the caption unbroken, so it gets none; the broken text follows after
    // the darkening, which would otherwise dim it.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    if (isChecked())
        p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(0, 0, 0, 56));
    QRectF area = rect().adjusted(3, 3, -3, -3);
    if (isChecked())
        area.translate(1, 1);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    drawBrokenText(p, area, text(), Qt::AlignCenter);
}
