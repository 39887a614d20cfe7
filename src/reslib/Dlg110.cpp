/*
 * Shows two small modal dialogs, one with a text and one with a calendar. The Call_ functions pick
 * the service through given() and pass the call on to it. The real service builds each dialog with
 * makeDialog(), fills it, runs it with exec() and destroys it on return. The chosen date goes back
 * through the caller's record, which is written only after the dialog was accepted.
 */
#include "reslib/Dlg110.h"

#include "base/GivenOr.h"
#include "reslib/KeepInReach.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caller takes ownership; both users hold the dialog in a unique_ptr, since it would otherwise
// live as long as its owner, or leak without one. keepInReach() has to run before the dialog is
// shown, so it is done here.
QDialog *makeDialog(QWidget *owner, const QString &title) {
    auto *dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    keepInReach(dialog);
    return dialog;
}

} // namespace

// The kind is not used by the real dialog.
void QtInfoDialogService::message(QWidget *owner, qint32, const QString &text) {
    std::unique_ptr<QDialog> dialog(makeDialog(owner, QStringLiteral("バージョン情報")));
    dialog->setObjectName(QStringLiteral("dlg110"));
    auto *layout = new QVBoxLayout(dialog.get());
    auto *label = new QLabel(text, dialog.get());
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    // Ties the box to the size its content asks for, so it fits the text and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog->exec();
}

qint32 QtInfoDialogService::chooseDate(QWidget *owner, SystemTime &date) {
    std::unique_ptr<QDialog> dialog(makeDialog(owner, QStringLiteral("日付の選択")));
    dialog->setObjectName(QStringLiteral("dlg111"));
    auto *layout = new QVBoxLayout(dialog.get());
    auto *calendar = new QCalendarWidget(dialog.get());
    calendar->setObjectName(QStringLiteral("calDate"));
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate given(date.wYear, date.wMonth, date.wDay);
    // A record that is no real date, such as one still all zero, opens the calendar on today.
    calendar->setSelectedDate(given.isValid() ? given : QDate::currentDate());
    layout->addWidget(calendar);
    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // A double click or Enter on a day accepts the dialog just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog->exec() != QDialog::Accepted)
        return 0;
    const QDate chosen = calendar->selectedDate();
    // Clears the whole record first, so the time fields come back as 0 instead of keeping what the
    // caller had in them.
    date = SystemTime{};
    date.wYear = static_cast<quint16>(chosen.year());
    date.wMonth = static_cast<quint16>(chosen.month());
    date.wDay = static_cast<quint16>(chosen.day());
    // Qt counts Monday as 1 to Sunday as 7, so the remainder changes Sunday alone: 7 becomes 0,
    // Saturday stays 6.
    date.wDayOfWeek = static_cast<quint16>(chosen.dayOfWeek() % 7); // Sunday is 0
    return 1;
}

namespace {

// The real service is created on first use and then shared by later calls; it holds no state of
// its own.
InfoDialogService &given(InfoDialogService *dialogs) {
    static QtInfoDialogService real;
    return givenOr(dialogs, real);
}

} // namespace

void Call_dlg110(QWidget *owner, qint32 kind, const QString &text, InfoDialogService *dialogs) {
    given(dialogs).message(owner, kind, text);
}

qint32 Call_dlg111(QWidget *owner, SystemTime &date, InfoDialogService *dialogs) {
    return given(dialogs).chooseDate(owner, date);
}
