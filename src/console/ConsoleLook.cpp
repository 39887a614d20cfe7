/*
 * Gives the console's widgets their colours, fonts and captions. The colour helpers change a copy
 * of the widget's palette and set it back, leaving the other roles as they were. makeLabel builds
 * on setColours, and makeWrappingButton returns a push button that paints its own caption, since a
 * plain QPushButton does not wrap its text.
 */
#include "console/ConsoleLook.h"

#include "base/Fonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ConsoleLook {

void paintBlack(QWidget *w) {
    setColours(w, Qt::black, Qt::white);
}

// Both role pairs are set because plain widgets paint with Window and WindowText, and entry fields
// and lists with Base and Text.
void setColours(QWidget *w, const QColor &back, const QColor &fore) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, fore);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setButtonColour(QPushButton *b, const QColor &face) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::ButtonText, Qt::black);
    // Must follow the line above, which sets the colour for the disabled group too.
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    b->setPalette(pal);
}

QFont consoleFont(const QString &family, double points, bool bold) {
    QFont font(installedFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(const QString &text, QWidget *parent, const QRect &place, const QColor &fore,
                  const QFont &font) {
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    setColours(label, Qt::black, fore);
    label->setFont(font);
    return label;
}

namespace {
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // The style draws the button without its text, which is then drawn wrapped on top.
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        QTextOption wrap(Qt::AlignCenter);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QRectF area = rect().adjusted(3, 3, -3, -3);
        // The caption moves one pixel right and down while the button is pressed.
        if (option.state & QStyle::State_Sunken)
            area.translate(1, 1);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        p.drawText(area, caption, wrap);
    }
};
} // namespace

QPushButton *makeWrappingButton(const QString &caption, QWidget *parent) {
    auto *b = new WrappingButton(caption, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace ConsoleLook
