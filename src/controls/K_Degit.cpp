/*
 * Shows a value as a row of segment digits. Setters that change the picture go through redraw(),
 * which turns the value into display text and marks the kept image stale; the image itself is
 * rendered at the next paint. Zero mode, fill and shift only shape that text and wait for the next
 * redraw().
 */
#include "controls/K_Degit.h"

#include "base/Colour.h"
#include "base/GivenOr.h"
#include "display/DegitText.h"
#include "reslib/Dlg100.h"

#include <QMouseEvent>
#include <QPainter>

K_Degit::K_Degit(QWidget *parent, DigitDialogService *dialog)
    : QWidget(parent), m_dialog(dialog), m_rule(Degit::currentCreationRule()) {
    // The image covers the whole fixed-size widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeToCells();
    // Until the first redrawing set the surface shows the background only.
    m_surface = QImage(Degit::rowSize(m_keta, m_degitSize), QImage::Format_RGB32);
    m_surface.fill(toQColor(m_backColor));
}

QSize K_Degit::sizeHint() const {
    return Degit::rowSize(m_keta, m_degitSize);
}

Degit::Look K_Degit::look() const {
    Degit::Look l;
    l.keta = m_keta;
    l.degitSize = m_degitSize;
    l.degitStyle = m_degitStyle;
    l.baseForeColor = m_baseFore;
    l.backColor = m_backColor;
    l.rule = m_rule;
    l.dpr = devicePixelRatioF();
    return l;
}

void K_Degit::redraw() {
    m_shown = DegitText::display(m_value, m_zeroMode, m_fillZero, m_shift, m_keta);
    m_drawn = true;
    m_stale = true;
    update();
}

// Rendering waits until here, so several setter calls before one paint cost a single render.
const QImage &K_Degit::drawnSurface() const {
    // On a screen of another pixel ratio the same picture is drawn afresh.
    if (m_drawn && (m_stale || m_surface.devicePixelRatio() != devicePixelRatioF())) {
        // Blanks and anything the face draws without segments leave the unlit "8".
        m_surface = Degit::sharedRenderer().render(look(), m_degitFore, m_shown);
        m_stale = false;
    }
    return m_surface;
}

void K_Degit::resizeToCells() {
    const QSize s = Degit::rowSize(m_keta, m_degitSize);
    setFixedSize(s);
    updateGeometry();
}

void K_Degit::setBaseForeColor(quint32 c) {
    m_baseFore = c;
    redraw();
}

void K_Degit::setDegitForeColor(quint32 c) {
    m_degitFore = c;
    redraw();
}

void K_Degit::setDegitStyle(qint16 v) {
    m_degitStyle = v;
    redraw();
}

void K_Degit::setFillZero(qint16 v) {
    m_fillZero = v < m_keta ? v : m_keta;
}

void K_Degit::setZeroMode(qint16 v) {
    m_zeroMode = v < 4 ? v : qint16(0);
}

// The shift stays within 0 and m_keta - 1: with four digits, 7 becomes 3 and -2 becomes 0.
void K_Degit::setShift(qint16 v) {
    const qint16 top = qint16(m_keta - 1);
    m_shift = v < 0 ? qint16(0) : (v > top ? top : v);
}

// Widths 1 to 15 are kept; 0 or 16 falls back to 4.
void K_Degit::setKeta(qint16 v) {
    m_keta = (v <= 0 || v >= 16) ? qint16(4) : v;
    resizeToCells();
    redraw();
}

void K_Degit::setDegitSize(qint16 v) {
    m_degitSize = (v == 1 || v == 2 || v == 3) ? v : qint16(0);
    resizeToCells();
    redraw();
}

void K_Degit::setValue(const QVariant &v) {
    m_value = v;
    redraw();
}

void K_Degit::setBackColor(quint32 c) {
    m_backColor = c;
    redraw();
}

// The text is built inside setValue while shift, zero mode and fill are 0. Restoring them
// afterwards does not redraw, so the plain text stays up until the next redraw(). With four
// digits, nMode gives "8888". The former value is replaced, not restored.
void K_Degit::ResetDegit(bool nMode) {
    const qint16 shift = m_shift, zeroMode = m_zeroMode, fillZero = m_fillZero;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(nMode ? QVariant(QString(m_keta, QLatin1Char('8'))) : QVariant(QString()));
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

qint32 K_Degit::ShowSetDlg() {
    qint16 zeroMode = m_zeroMode, shift = m_shift, fillZero = m_fillZero;
    const qint32 result =
        givenOr(m_dialog, standardDigitDialog()).run(this, m_keta, zeroMode, shift, fillZero);
    // The settings are taken over whatever `result` is, then shown with one redraw.
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
    redraw();
    return result;
}

void K_Degit::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.drawImage(QPointF(0, 0), drawnSurface());
}

void K_Degit::mouseDoubleClickEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}
