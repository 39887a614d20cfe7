#pragma once
// The message box of the resource library (the version box) and its date
// dialog. Callers go through Call_dlg110 and Call_dlg111 with the service
// they were handed (a test's scripted one), or the real dialogs.

#include <QString>
#include <QtGlobal>

class QWidget;

// The 16-byte date record (year, month, day of week, day, hour, minute,
// second, milliseconds; unsigned 16-bit each).
struct SystemTime {
    quint16 wYear = 0;
    quint16 wMonth = 0;
    quint16 wDayOfWeek = 0;
    quint16 wDay = 0;
    quint16 wHour = 0;
    quint16 wMinute = 0;
    quint16 wSecond = 0;
    quint16 wMilliseconds = 0;
};
static_assert(sizeof(SystemTime) == 16);

class InfoDialogService {
public:
    virtual ~InfoDialogService() = default;
    // Shows the text modally; returns when the box is closed.
    virtual void message(QWidget *owner, qint32 kind, const QString &text) = 0;
    // A calendar; non-zero and the record filled when a date was chosen.
    virtual qint32 chooseDate(QWidget *owner, SystemTime &date) = 0;
};

// The real, modal dialogs.
class QtInfoDialogService : public InfoDialogService {
public:
    void message(QWidget *owner, qint32 kind, const QString &text) override;
    qint32 chooseDate(QWidget *owner, SystemTime &date) override;
};

// `dialogs`: the service to use; the real dialogs when null.
void Call_dlg110(QWidget *owner, qint32 kind, const QString &text,
                 InfoDialogService *dialogs = nullptr);
qint32 Call_dlg111(QWidget *owner, SystemTime &date, InfoDialogService *dialogs = nullptr);
