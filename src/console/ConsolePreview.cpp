/*
 * Runs the part of the console that opens to the right with a ticket preview, along with the two
 * scroll bars, the version button and the picture's copy menu. A ticket is drawn by a plug-in into
 * the QImage held by PreviewPicture, which paintEvent copies to the screen and the copy menu puts
 * on the clipboard. Opening and closing go through toggleClicked, which reads the toggle's checked
 * state and resizes the console window. A moved scroll bar updates its number and passes both
 * values to m_applyScroll, if set.
 */
#include "console/ConsolePreview.h"

#include "base/GivenOr.h"
#include "console/ConsoleLayout.h"
#include "console/ConsoleLook.h"
#include "reslib/Dlg110.h"

#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

using namespace ConsoleLook;

namespace {

const QColor DisplayText(255, 192, 128);

// A horizontal bar whose high end is at the left. The handle follows the
// inverted appearance; the arrows and the trough, which the style leaves as
// they are, are turned round so that each moves the handle towards itself.
QScrollBar *makeHighLeftBar(QWidget *parent) {
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setInvertedAppearance(true);
    // With the low end at the right, the right arrow's Add must lower the value: from 10, Qt has
    // set the position to 11 and this puts it at 9. setSliderPosition keeps the result in the
    // bar's range; dragging needs no correction.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        // The slider position holds the step already; the value does not yet.
        const int v = bar->value();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            bar->setSliderPosition(v - bar->singleStep());
            break;
        case QAbstractSlider::SliderSingleStepSub:
            bar->setSliderPosition(v + bar->singleStep());
            break;
        case QAbstractSlider::SliderPageStepAdd:
            bar->setSliderPosition(v - bar->pageStep());
            break;
        case QAbstractSlider::SliderPageStepSub:
            bar->setSliderPosition(v + bar->pageStep());
            break;
        default:
            break;
        }
    });
    return bar;
}

#ifndef MT_VERSION_TEXT
#error "MT_VERSION_TEXT comes from the build (src/console/CMakeLists.txt)"
#endif

} // namespace

PreviewPicture::PreviewPicture(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSeirikenPrev"));
    // paintEvent covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPictureSize(ConsoleLayout::PreviewPicture.width(), ConsoleLayout::PreviewPicture.height());
}

void PreviewPicture::setPictureSize(int width, int height) {
    resize(width, height);
    // A side of 0 would give a null image that no painter can draw on. The new image starts white,
    // so a ticket drawn before is gone.
    m_picture = QImage(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    update();
}

// Changes the image without asking for a repaint; drawTicket repaints after drawing.
void PreviewPicture::clear() {
    m_picture.fill(Qt::white);
}

void PreviewPicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_picture);
}

void PreviewPicture::mousePressEvent(QMouseEvent *event) {
    emit pressed(event->button(), event->globalPosition().toPoint());
    event->accept();
}

ConsolePreview::ConsolePreview(QWidget *console, QFrame *frame6, PreviewServices services)
    : QObject(console), m_console(console), m_services(services) {
    m_toggle = new QPushButton(QStringLiteral(">>"), console);
    m_toggle->setObjectName(QStringLiteral("Check4"));
    m_toggle->setCheckable(true);
    m_toggle->setGeometry(ConsoleLayout::PreviewToggle);
    m_toggle->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    m_toggle->setFocusPolicy(Qt::NoFocus);
    connect(m_toggle, &QPushButton::clicked, this, [this] { toggleClicked(); });

    // Must come before the connection to m_picture below, which this call creates.
    buildPreviewArea();
    buildBars(frame6);

    m_version = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), console);
    m_version->setObjectName(QStringLiteral("Command8"));
    m_version->setGeometry(ConsoleLayout::Version);
    m_version->setFont(consoleFont(QStringLiteral("ＭＳ Ｐゴシック"), 8));
    m_version->setFocusPolicy(Qt::NoFocus);
    connect(m_version, &QPushButton::clicked, this, [this] { showVersion(); });

    m_menu = new QMenu(console);
    m_menu->setObjectName(QStringLiteral("MnuHide"));
    QAction *copy = m_menu->addAction(QStringLiteral("コピー(&C)"));
    copy->setObjectName(QStringLiteral("MnuHideCopy"));
    connect(copy, &QAction::triggered, this, [this] { copyPicture(); });
    connect(m_picture, &PreviewPicture::pressed, this,
            [this](Qt::MouseButton button, const QPoint &at) {
                if (button == Qt::RightButton)
                    m_menu->popup(at);
            });
}

// These widgets are not hidden when the preview is closed: they lie from x 358 on, beyond the 353
// pixels of the narrow client area.
void ConsolePreview::buildPreviewArea() {
    QLabel *label =
        makeLabel(QStringLiteral("整理券プレビュー"), m_console,
                  QRect(ConsoleLayout::PreviewCaption, ConsoleLayout::PreviewCaptionSize),
                  Qt::white, consoleFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    label->setObjectName(QStringLiteral("lblSeirikenPrev"));
    m_picture = new PreviewPicture(m_console);
    m_picture->move(ConsoleLayout::PreviewPicture.topLeft());
    m_companies = new QComboBox(m_console);
    m_companies->setObjectName(QStringLiteral("Combo1"));
    m_companies->setEditable(false);
    m_companies->setGeometry(ConsoleLayout::CompanyList);
    m_companies->setFocusPolicy(Qt::NoFocus);
}

void ConsolePreview::buildBars(QFrame *frame6) {
    const QString captions[2] = {QStringLiteral("ｽｸﾛｰﾙ速度"), QStringLiteral("ｽｸﾛｰﾙ間隔")};
    // Left end first: the speed bar runs from 2000 to 1, the interval bar from 3000 to 0.
    const int low[2] = {1, 0};
    const int high[2] = {2000, 3000};
    const QFont font = consoleFont(QStringLiteral("ＭＳ Ｐゴシック"), 8);
    for (int i = 0; i < 2; ++i) {
        makeLabel(captions[i], frame6, ConsoleLayout::ScrollCaption[i], Qt::white, font);
        auto *display = new QLabel(QString::number(low[i]), frame6);
        display->setObjectName(QStringLiteral("Label1_%1").arg(i));
        display->setGeometry(ConsoleLayout::ScrollDisplay[i]);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setFrameShape(QFrame::Box);
        display->setFont(font);
        setColours(display, Qt::black, DisplayText);
        display->setAutoFillBackground(true);
        m_displays[static_cast<size_t>(i)] = display;

        QScrollBar *bar = makeHighLeftBar(frame6);
        bar->setObjectName(QStringLiteral("HScroll1_%1").arg(i));
        bar->setGeometry(ConsoleLayout::ScrollBar[i]);
        bar->setRange(low[i], high[i]);
        bar->setSingleStep(1);
        // A page is a twentieth of the high end: 100 for the speed bar, 150 for the interval bar.
        bar->setPageStep(qMax(1, high[i] / 20));
        bar->setValue(low[i]);
        bar->setFocusPolicy(Qt::NoFocus);
        // Connected after the starting value is set, because scrollChanged reads both bars and the
        // second does not exist while the first is set up.
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { scrollChanged(i); });
        m_bars[static_cast<size_t>(i)] = bar;
    }
}

void ConsolePreview::toggleClicked() {
    const bool wide = m_toggle->isChecked();
    // The outer widths are those of a window with the console's 3-pixel
    // borders; the client keeps the width its layout is made for, whatever
    // frame the window manager draws.
    QPoint place = m_console->pos();
    const int borders = m_console->frameGeometry().width() - m_console->width();
    // With the 3-pixel borders taken off, this gives 353 narrow and 594 wide.
    const int clientWidth =
        (wide ? ConsoleLayout::WideOuterWidth : ConsoleLayout::NarrowOuterWidth) -
        NominalFrameWidth;
    m_console->setFixedWidth(clientWidth);
    // The window keeps its place, unless the wide window would reach past the
    // screen's right edge (the console starts at the bottom right): then it
    // goes left as far as it must, and back when it narrows again.
    if (wide) {
        m_shiftedBy = 0;
        if (const QScreen *screen = m_console->screen()) {
            // right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at
            // 0, a window at 1561 with 6 pixels of borders overflows by 1561 + 594 + 6 - 1920 =
            // 241 and moves to 1320.
            const int overflow =
                place.x() + clientWidth + borders - (screen->availableGeometry().right() + 1);
            if (overflow > 0) {
                // The shift stops at the screen's left edge, even if the right side then stays
                // outside.
                m_shiftedBy = qMin(overflow, place.x() - screen->availableGeometry().left());
                place.rx() -= m_shiftedBy;
            }
        }
        // Remembered so that narrowing moves the window back if it is still here; one the user has
        // moved stays put.
        m_shiftedTo = place;
    } else if (m_shiftedBy > 0 && place == m_shiftedTo) {
        place.rx() += m_shiftedBy;
        m_shiftedBy = 0;
    }
    m_console->move(place);
    m_toggle->setText(wide ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_toggle->setToolTip(wide ? QStringLiteral("整理券プレビューを隠します")
                              : QStringLiteral("整理券プレビューを開きます"));
}

int ConsolePreview::scrollValue(int index) const {
    return m_bars.at(static_cast<size_t>(index))->value();
}

// A value outside the range is clamped by the bar, 5000 on the speed bar becoming 2000; an
// unchanged value emits nothing, so m_applyScroll is not called.
void ConsolePreview::setScrollValue(int index, int value) {
    m_bars.at(static_cast<size_t>(index))->setValue(value);
}

void ConsolePreview::scrollChanged(int index) {
    m_displays[static_cast<size_t>(index)]->setText(QString::number(scrollValue(index)));
    if (m_applyScroll)
        m_applyScroll(static_cast<qint16>(scrollValue(0)), static_cast<qint32>(scrollValue(1)));
}

QString ConsolePreview::versionText() const {
    const QString crlf = QStringLiteral("\r\n");
    // The arg calls bind to the last literal alone, so a percent sign in the model number is left
    // as it is.
    return QStringLiteral("機種：") + m_modelNumber + crlf + QStringLiteral("バージョン：") +
           QStringLiteral(MT_VERSION_TEXT) + crlf + crlf +
           QStringLiteral("ミルトア　路線バス運賃表示器シミュレーター") + crlf +
           QStringLiteral("整理券プラグイン形式 %1・Qt %2")
               .arg(TicketPlugin::FormatVersion)
               .arg(QString::fromLatin1(qVersion())) +
           crlf;
}

void ConsolePreview::showVersion() {
    if (m_panel)
        m_panel->setEnabled(false);
    Call_dlg110(m_console, 1, versionText(), m_services.infoDialogs);
    if (m_panel)
        m_panel->setEnabled(true);
}

void ConsolePreview::copyPicture() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_picture->picture());
}

int ConsolePreview::companyIndex() const {
    return m_companies->currentIndex();
}

void ConsolePreview::addCompanies(const QStringList &names) {
    // Adding items to an empty combo box selects the first one; putting the old index back, -1
    // when none was chosen, keeps the selection unchanged.
    const int chosen = m_companies->currentIndex();
    m_companies->addItems(names);
    m_companies->setCurrentIndex(chosen);
}

void ConsolePreview::drawTicket(bool previewOn, const QString &pluginPath,
                                const TicketFields &fields) {
    m_picture->clear();
    // The block ends the painter before the repaint, so the image is finished when paintEvent
    // draws it. With the preview off the picture stays white.
    if (previewOn) {
        QPainter painter(&m_picture->picture());
        givenOr(m_services.plugins, m_ownPlugins).Zk4_DrawSeiriken(pluginPath, painter, fields);
    }
    // Shown at once: the display update goes on without serving events.
    m_picture->repaint();
}

bool ConsolePreview::previewOpen() const {
    return m_toggle->isChecked();
}

void ConsolePreview::setPreviewOpen(bool open) {
    if (open == m_toggle->isChecked())
        return;
    // setChecked does not emit clicked, so the resize is called here. The early return above
    // matters: running toggleClicked again while wide would reset m_shiftedBy and lose the way
    // back.
    m_toggle->setChecked(open);
    toggleClicked();
}
