#include "console/frmCtl.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int KeyWidth = 30;
constexpr int KeyHeight = 26;

void paintBlack(QWidget *w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

frmCtl::frmCtl(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setFixedSize(ClientWidth, ClientHeight);
    paintBlack(this);

    // The two route-entry frames lie on each other at the same place.
    for (int i = 0; i < 2; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        frame->setGeometry(2, -4, 133, 175);
        paintBlack(frame);
        m_frames[static_cast<size_t>(i)] = frame;
    }
    buildKeypad(m_frames[1]);
    m_frames[1]->raise();
}

void frmCtl::buildKeypad(QFrame *frame) {
    // 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間
    static constexpr int layout[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};
    constexpr int left = 21;
    constexpr int top = 48;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int index = layout[row][col];
            auto *key = new QPushButton(frame);
            key->setObjectName(QStringLiteral("CommandButton1_%1").arg(index));
            const int height = index == 0 ? KeyHeight + 1 : KeyHeight;
            key->setGeometry(left + col * KeyWidth, top + row * KeyHeight, KeyWidth, height);
            QPalette pal = key->palette();
            QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
            if (index < 10) {
                key->setText(QString::number(index));
                pal.setColor(QPalette::Button, QColor(224, 224, 224));
                font.setPointSizeF(15.75);
                font.setBold(true);
            } else {
                key->setText(index == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
                pal.setColor(QPalette::Button, QColor(255, 255, 0));
                font.setPointSizeF(8.25);
            }
            pal.setColor(QPalette::ButtonText, Qt::black);
            key->setPalette(pal);
            key->setFont(font);
            key->setFocusPolicy(Qt::NoFocus);
            m_keys[static_cast<size_t>(index)] = key;
        }
    }
}

QRegion frmCtl::keyShape() {
    // The rectangle (2, 2)-(28, 25), right and bottom exclusive, with one
    // pixel cut from each corner by the 2 x 2 corner ellipses.
    QRegion shape(2, 2, 26, 23);
    shape -= QRegion(2, 2, 1, 1);
    shape -= QRegion(27, 2, 1, 1);
    shape -= QRegion(2, 24, 1, 1);
    shape -= QRegion(27, 24, 1, 1);
    return shape;
}

void frmCtl::load(QWidget *panelWindow, const QString &modelNumber) {
    if (m_loaded)
        return;
    m_loaded = true;
    if (panelWindow)
        panelWindow->setWindowTitle(QStringLiteral("ミルトア - 型番:") + modelNumber);
    for (int i = 0; i < KeyCount; ++i) {
        m_keyRegions[static_cast<size_t>(i)] = keyShape();
        m_keys[static_cast<size_t>(i)]->setMask(m_keyRegions[static_cast<size_t>(i)]);
    }
}

void frmCtl::closeEvent(QCloseEvent *event) {
    if (m_onCloseRequest && m_onCloseRequest())
        event->accept();
    else
        event->ignore();
}
