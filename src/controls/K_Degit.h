#pragma once
// A row of seven-segment digit cells: unlit "8"s with the value drawn over the
// rightmost cells in the lit colour.
#include "display/DegitFace.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

class DigitDialogService;

class K_Degit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BaseForeColor READ BaseForeColor WRITE setBaseForeColor)
    Q_PROPERTY(quint32 DegitForeColor READ DegitForeColor WRITE setDegitForeColor)
    Q_PROPERTY(qint16 FillZero READ FillZero WRITE setFillZero)
    Q_PROPERTY(qint16 ZeroMode READ ZeroMode WRITE setZeroMode)
    Q_PROPERTY(qint16 Shift READ Shift WRITE setShift)
    Q_PROPERTY(qint16 Keta READ Keta WRITE setKeta)
    Q_PROPERTY(qint16 DegitSize READ DegitSize WRITE setDegitSize)
    Q_PROPERTY(qint16 DegitStyle READ DegitStyle WRITE setDegitStyle)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(bool UserSet READ UserSet WRITE setUserSet)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)

public:
    static constexpr quint32 DefaultBaseForeColor = 9868950;  // RGB(150, 150, 150)
    static constexpr quint32 DefaultDegitForeColor = 7525112; // RGB(248, 210, 114)
    static constexpr quint32 DefaultBackColor = 8421504;      // RGB(128, 128, 128)

    // `dialog`: the digit settings dialog ShowSetDlg opens; the real one
    // when none is given.
    explicit K_Degit(QWidget *parent = nullptr, DigitDialogService *dialog = nullptr);

    // Opens the digit settings dialog owned by this control's window, takes back
    // zero mode, shift and zero fill as the dialog left them (without the
    // setters' checks), redraws and returns the dialog's result (1 = accepted).
    qint32 ShowSetDlg();

    // Lamp test (true: every segment lit) or all unlit (false), whatever the
    // zero, fill and shift settings; they are kept.
    void ResetDegit(bool nMode);

    quint32 BaseForeColor() const { return m_baseFore; }
    void setBaseForeColor(quint32 c);
    quint32 DegitForeColor() const { return m_degitFore; }
    void setDegitForeColor(quint32 c);
    qint16 FillZero() const { return m_fillZero; }
    void setFillZero(qint16 v);
    qint16 ZeroMode() const { return m_zeroMode; }
    void setZeroMode(qint16 v);
    qint16 Shift() const { return m_shift; }
    void setShift(qint16 v);
    qint16 Keta() const { return m_keta; }
    void setKeta(qint16 v);
    qint16 DegitSize() const { return m_degitSize; }
    void setDegitSize(qint16 v);
    qint16 DegitStyle() const { return m_degitStyle; }
    void setDegitStyle(qint16 v);
    QVariant Value() const { return m_value; }
    void setValue(const QVariant &v);
    bool UserSet() const { return m_userSet; }
    void setUserSet(bool v) { m_userSet = v; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 c);

    // The control's window (the native window that holds it).
    WId hwnd() const { return effectiveWinId(); }

    // The characters the cells show now, as of the last redraw.
    QString shownText() const { return m_shown; }
    // The kept picture, as of the last redraw.
    QImage surface() const { return drawnSurface(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    void redraw();
    // The kept picture, drawn when first needed after a redraw: a run of
    // property changes (and a control never shown) draws nothing in between.
    const QImage &drawnSurface() const;
    void resizeToCells();
    Degit::Look look() const;

    quint32 m_baseFore = DefaultBaseForeColor;
    quint32 m_degitFore = DefaultDegitForeColor;
    qint16 m_fillZero = 0;
    qint16 m_zeroMode = 0;
    qint16 m_shift = 0;
    qint16 m_keta = 4;
    qint16 m_degitSize = 0;
    qint16 m_degitStyle = 0;
    QVariant m_value = 0;
    bool m_userSet = true;
    quint32 m_backColor = DefaultBackColor;

    DigitDialogService *m_dialog = nullptr;
    const Degit::CreationRule m_rule;
    QString m_shown;
    bool m_drawn = false;
    mutable bool m_stale = false;
    mutable QImage m_surface;
};
