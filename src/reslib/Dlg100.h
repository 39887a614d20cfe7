#pragma once
// The digit settings dialog of the resource library: zero display, shift and
// zero fill of a segment-digit row. The digit cells are handed a service (a
// test's scripted one) or use the real dialog.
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

// The real dialog, for whoever is given none.
DigitDialogService &standardDigitDialog();

// The library's entry: the real dialog.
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
