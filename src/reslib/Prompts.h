#pragma once
// Modal message boxes. Windows take a Prompts so that tests can script the
// answers; the real one shows QMessageBox.

#include <QString>

class QWidget;

class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompts() = default;

    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(QWidget *owner, const QString &title, const QString &text);

    // A message with one OK button; returns when it is closed.
    virtual void inform(QWidget *owner, const QString &title, const QString &text,
                        Icon icon = Icon::None);

    // The shared instance used when a window is given none.
    static Prompts &standard();
};

// The title of message boxes that name none.
QString applicationTitle();
