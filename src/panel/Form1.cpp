#include "panel/Form1.h"

#include <QCloseEvent>
#include <QPainter>

Form1::Form1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(ClientWidth, ClientHeight);
}

void Form1::applyRegion() {
    setMask(QRegion(rect()));
    update();
}

void Form1::DeleteRgn() {
    clearMask();
}

void Form1::closeEvent(QCloseEvent *event) {
    // Only the confirmed close of the control panel ends the program.
    event->ignore();
    if (m_onCloseRequest)
        m_onCloseRequest();
}

void Form1::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 64, 64));
}
