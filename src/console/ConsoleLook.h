#pragma once
// Small helpers for the console's look: black surfaces, coloured buttons,
// labels in the console's fonts, buttons whose caption wraps like the
// platform's.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ConsoleLook {

void paintBlack(QWidget *w);
void setColours(QWidget *w, const QColor &back, const QColor &fore);
void setButtonColour(QPushButton *b, const QColor &face);
QFont consoleFont(const QString &family, double points, bool bold = false);
QLabel *makeLabel(const QString &text, QWidget *parent, const QRect &place, const QColor &fore,
                  const QFont &font);

// A push button whose caption breaks onto further lines when it does not fit.
QPushButton *makeWrappingButton(const QString &caption, QWidget *parent);

} // namespace ConsoleLook
