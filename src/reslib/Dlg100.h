#pragma once
// The digit settings dialog of the resource library: zero display, shift and
// zero fill of a segment-digit row. Callers go through Call_dlg100; tests put a
// scripted service in place of the real dialog.
#include <QDialog>
#include <QtGlobal>

class QButtonGroup;
class QLabel;
class QSpinBox;

class DigitDialogService {
public:
    virtual ~DigitDialogService() = default;
    // Returns 1 when the user accepted; the three in/out values hold what the
    // dialog left in them whatever the result.
    virtual qint32 run(QWidget *owner, qint16 keta, qint16 &zeroMode, qint16 &shift,
                       qint16 &fillZero) = 0;
};

// The real, modal dialog.
class QtDigitDialogService : public DigitDialogService {
public:
    qint32 run(QWidget *owner, qint16 keta, qint16 &zeroMode, qint16 &shift,
               qint16 &fillZero) override;
};

// The service Call_dlg100 uses now.
DigitDialogService &digitDialogService();

// Puts another service in place for its own lifetime.
class ScopedDigitDialogService {
public:
    explicit ScopedDigitDialogService(DigitDialogService *service);
    ~ScopedDigitDialogService();
    ScopedDigitDialogService(const ScopedDigitDialogService &) = delete;
    ScopedDigitDialogService &operator=(const ScopedDigitDialogService &) = delete;

private:
    DigitDialogService *m_previous;
};

qint32 Call_dlg100(QWidget *owner, qint16 keta, qint16 &zeroMode, qint16 &shift, qint16 &fillZero);

// The dialog window itself ("dlg100"): the digit count, the four zero modes
// (optZeroMode0..3, each with a preview of 0 and -1), txtShift, txtFillZero,
// cmdOK and cmdCancel.
class Dlg100 : public QDialog {
    Q_OBJECT
public:
    Dlg100(QWidget *owner, qint16 keta, qint16 zeroMode, qint16 shift, qint16 fillZero);

    // The values as the dialog leaves them: the user's choices after OK, the
    // values it was given otherwise.
    void values(qint16 &zeroMode, qint16 &shift, qint16 &fillZero) const;

private:
    void refreshPreviews();

    qint16 m_keta, m_zeroMode, m_shift, m_fillZero;
    QButtonGroup *m_modes;
    QSpinBox *m_shiftBox;
    QSpinBox *m_fillBox;
    QList<QLabel *> m_previews;
};
