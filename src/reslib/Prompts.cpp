/*
 * Shows modal message boxes. Each call builds its box on the stack, passes it to keepInReach and
 * then blocks in exec until the user answers.
 */
#include "reslib/Prompts.h"

#include "reslib/KeepInReach.h"

#include <QMessageBox>

namespace {
QMessageBox::Icon toBoxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    // None shares the return below; without a default label, compilers can warn when a new
    // enumerator is left out.
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

bool Prompts::askYesNo(QWidget *owner, const QString &title, const QString &text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::Yes);
    keepInReach(&box);
    // Enter answers Yes, the default button; closing the box or pressing Escape counts as No and
    // gives false.
    return box.exec() == QMessageBox::Yes;
}

void Prompts::inform(QWidget *owner, const QString &title, const QString &text, Icon icon) {
    QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Ok, owner);
    keepInReach(&box);
    box.exec();
}

Prompts &Prompts::standard() {
    static Prompts prompts;
    return prompts;
}

QString applicationTitle() {
    return QStringLiteral("ミルトア");
}
