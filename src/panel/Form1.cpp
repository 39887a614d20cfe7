/*
 * Builds the borderless board window, its cells, labels, strip and clock, and paints its surface.
 * The constructor makes the controls and sets up the timer without starting it. Setters store
 * their state and, where the surface depends on it, ask for a repaint. Painting then runs through
 * paintSurface, which paintEvent shares with surface(), so screen and exported image come from the
 * same steps. Fare cells and ticket labels are indexed from 0, where 0 is a hidden spare and 1 to
 * 12 are the board's positions.
 */
#include "panel/Form1.h"

#include "base/Clock.h"
#include "base/Fonts.h"
#include "base/GivenOr.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "display/ChimeiOtherLayout.h"
#include "display/PanelArt.h"
#include "display/PanelLayout.h"
#include "panel/SeirikenNumSet.h"
#include "reslib/Prompts.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

namespace {

QFont labelFont(const QString &family, qreal points, bool bold = false) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A ticket-number label keeps the numeral face's name as its font and draws
// its text in the installed face that stands in for it: asked for by its own
// name, a face that is not installed costs the font database a search for
// fallbacks (a fontconfig sort or two) when the label is first painted. The
// labels hold plain text only.
class NumeralLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The face is swapped only on the local copy, so font() still returns the family that was set.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        drawFrame(&painter);
        QFont face = font();
        face.setFamilies({installedFamily(face.family())});
        painter.setFont(face);
        // The text's own direction decides both the alignment and the forced layout direction,
        // whatever the window's layout direction is.
        const bool rtl = text().isRightToLeft();
        const int flags =
            int(QStyle::visualAlignment(rtl ? Qt::RightToLeft : Qt::LeftToRight, alignment())) |
            (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
        QStyleOption option;
        option.initFrom(this);
        const int m = margin();
        style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m), flags,
                              option.palette, isEnabled(), text(), foregroundRole());
    }
};

} // namespace

Form1::Form1(DigitDialogService *digitDialog, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_digitDialog(digitDialog) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(ClientWidth, ClientHeight);
    installFontSubstitutions();
    // Only the holder imgRes(0) is filled here; the shown picture changes through setPicture or
    // installBuiltInPicture.
    m_imgRes[0] = PanelPicture::builtIn();
    buildControls();
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

Form1::~Form1() = default;

void Form1::buildControls() {
    using namespace PanelLayout;
    for (int k = 0; k <= FareCells; ++k) {
        auto *cell = new K_Degit(this, m_digitDialog);
        cell->setObjectName(QStringLiteral("Degit_%1").arg(k));
        // The spare gets no digit settings and no double-click connection, and stays hidden.
        if (k == 0) {
            cell->move(SpareCell.topLeft());
            cell->hide();
        } else {
            cell->setKeta(BoardLook::FareCellKeta);
            cell->setDegitSize(BoardLook::FareCellDegitSize);
            cell->setDegitStyle(BoardLook::FareCellDegitStyle);
            cell->move(cellRect(k).topLeft());
            // k is captured by value, so each cell reports its own number after the loop has moved
            // on.
            connect(cell, &K_Degit::DblClick, this, [this, k] { Degit_DblClick(k); });
        }
        m_degit[static_cast<size_t>(k)] = cell;

        auto *label = new NumeralLabel(this);
        label->setObjectName(QStringLiteral("lblSeiriNum_%1").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAutoFillBackground(false);
        if (k == 0) {
            label->setGeometry(SpareLabel);
            label->setFont(labelFont(QStringLiteral("テッサリ数字平体"), 12.75, true));
        } else {
            label->setGeometry(labelRect(k));
            label->setFont(labelFont(seirikenNumberFont(), 12));
        }
        label->hide();
        m_labels[static_cast<size_t>(k)] = label;
    }
    // Has to follow the loop, since it writes into the palettes of labels 1 to 12.
    setTicketNumberColor(m_ticketColour);

    m_chimei = new ChimeiCtl_DX(this);
    m_chimei->setObjectName(QStringLiteral("ChimeiCtl"));
    m_chimei->move(Strip.topLeft());
    m_chimei->setBackColor(RGB(64, 64, 64));
    m_chimei->setForeColor(RGB(255, 192, 128));

    for (int j = 0; j < 2; ++j) {
        auto *clock = new K_Degit(this);
        clock->setObjectName(QStringLiteral("TimeDegit_%1").arg(j));
        clock->setKeta(2);
        clock->move(ClockCell[j].topLeft());
        clock->hide();
        m_timeDegit[static_cast<size_t>(j)] = clock;
    }
}

Prompts &Form1::prompts() const {
    return givenOr(m_prompts, Prompts::standard());
}

void Form1::applyRegion() {
    setMask(QRegion(rect()));
    update();
}

void Form1::DeleteRgn() {
    // The region went to the window system when applied; dropping the mask
    // leaves nothing of ours behind.
    clearMask();
}

void Form1::setPicture(const PanelPicture &picture) {
    m_picture = picture;
    update();
}

void Form1::installBuiltInPicture() {
    setPicture(m_imgRes[0]);
    m_imgRes[1] = m_imgRes[0];
    m_imgRes[2] = m_imgRes[0];
}

// An unchanged language and prefix cost no repaint. The plate is remembered whatever picture is
// shown, but paintSurface draws it only over the built-in one.
void Form1::setPlatePrefix(const QString &lang, const QString &prefix) {
    if (m_plate && m_plate->lang == lang && m_plate->prefix == prefix)
        return;
    m_plate = PlatePrefix{lang, prefix};
    update(PanelArt::prefixPlate().toAlignedRect());
}

void Form1::showPlateAsDrawn() {
    if (!m_plate)
        return;
    m_plate.reset();
    // toAlignedRect rounds outward, so pixels the plate only partly covers are redrawn too.
    update(PanelArt::prefixPlate().toAlignedRect());
}

// An empty string and no value differ: the first is a plate without a prefix, the second the plate
// as the picture draws it.
std::optional<QString> Form1::platePrefix() const {
    return m_plate ? std::optional<QString>(m_plate->prefix) : std::nullopt;
}

void Form1::setTicketNumberColor(Colour colour) {
    m_ticketColour = colour;
    for (int k = 1; k <= FareCells; ++k) {
        QLabel *label = m_labels[static_cast<size_t>(k)];
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, toQColor(colour));
        label->setPalette(pal);
    }
}

void Form1::setTicketNumbersVisible(bool visible) {
    for (int k = 1; k <= FareCells; ++k)
        m_labels[static_cast<size_t>(k)]->setVisible(visible);
}

// The leading :: reaches the free function; without it the method would be looked up instead. The
// board is both the label sink and the owner of the error box.
void Form1::SeirikenNumSet(qint16 style, qint16 zeroPad) {
    ::SeirikenNumSet(*this, style, zeroPad, prompts(), this);
}

// Replaces the family alone, keeping size and weight. An index outside 0 to 12 makes at() throw.
void Form1::setSeirikenFont(int label, const QString &family) {
    QLabel *l = m_labels.at(static_cast<size_t>(label));
    QFont font = l->font();
    font.setFamily(family);
    l->setFont(font);
}

void Form1::setSeirikenText(int label, const QString &text) {
    m_labels.at(static_cast<size_t>(label))->setText(text);
}

void Form1::GetFormInfo(PanelWindowPosition &position) const {
    const QPoint p = pos();
    // Widened to 64 bits before multiplying, so the product cannot overflow int.
    position.Left = static_cast<qint32>(qint64(p.x()) * PanelWindowPosition::TwipsPerPixel);
    position.Top = static_cast<qint32>(qint64(p.y()) * PanelWindowPosition::TwipsPerPixel);
}

void Form1::SetFormInfo(const PanelWindowPosition &position) {
    // Divides in floating point and rounds to the nearest pixel, so a position stored by
    // GetFormInfo returns to the same pixel.
    move(qRound(position.Left / double(PanelWindowPosition::TwipsPerPixel)),
         qRound(position.Top / double(PanelWindowPosition::TwipsPerPixel)));
}

void Form1::Degit_DblClick(int k) {
    K_Degit *cell = m_degit.at(static_cast<size_t>(k));
    if (!cell->UserSet())
        return;
    if (m_controlPanel)
        m_controlPanel->setEnabled(false);
    if (cell->ShowSetDlg() == 1) {
        // Copied out before the loop, which also writes to the clicked cell.
        const qint16 zeroMode = cell->ZeroMode();
        const qint16 shift = cell->Shift();
        const qint16 fillZero = cell->FillZero();
        for (int i = 1; i <= FareCells; ++i) {
            K_Degit *c = m_degit[static_cast<size_t>(i)];
            // Each cell's value is read before its settings change and set again last, so the
            // cells share the settings but keep their own numbers.
            const QVariant value = c->Value();
            c->setShift(shift);
            c->setFillZero(fillZero);
            c->setZeroMode(zeroMode);
            c->setValue(value);
        }
    }
    // Tested again because m_controlPanel is a QPointer and turns null if the console is destroyed
    // while the dialog is open.
    if (m_controlPanel)
        m_controlPanel->setEnabled(true);
}

void Form1::Timer1_Timer() {
    // One reading serves both cells. With two, an hour read at 9:59:59 and a minute read at
    // 10:00:00 would show 9:00.
    const QTime now = givenOr(m_clock, systemClock()).now().time();
    m_timeDegit[0]->setValue(now.hour());
    m_timeDegit[1]->setValue(now.minute());
}

void Form1::closeEvent(QCloseEvent *event) {
    // Only the confirmed close of the control panel ends the program.
    event->ignore();
    if (m_onCloseRequest)
        m_onCloseRequest();
}

void Form1::paintSurface(QPainter &painter, qreal dpr) const {
    painter.fillRect(QRect(0, 0, ClientWidth, ClientHeight), backgroundColour());
    switch (m_picture.kind) {
    case PanelPicture::Kind::None:
        break;
    case PanelPicture::Kind::BuiltIn:
        // The cache holds the artwork for one pixel ratio. On a screen at 1.5, a call to surface()
        // asks for 1.0 and replaces it, and the next paint renders it again for 1.5.
        if (m_artCache.isNull() || !qFuzzyCompare(m_artCache.devicePixelRatio(), dpr))
            m_artCache = PanelArt::image(dpr);
        painter.drawImage(QPoint(0, 0), m_artCache);
        // Painted over the artwork each time and not into the cache, so changing the prefix needs
        // no new rendering.
        if (m_plate)
            PanelArt::paintPrefixPlate(painter, m_plate->prefix,
                                       otherFamily(m_plate->lang, GlyphFace::Gothic));
        break;
    case PanelPicture::Kind::Image: {
        // Unscaled from the top left; what lies outside the window is cut off.
        QImage image = m_picture.image;
        // Set on a local copy, leaving m_picture as it was. An 800-pixel-wide image marked with
        // ratio 2 would otherwise be drawn 400 wide.
        image.setDevicePixelRatio(1.0);
        painter.drawImage(QPoint(0, 0), image);
        break;
    }
    }
}

QImage Form1::surface() const {
    // A new QImage has undefined pixels; the fill at the start of paintSurface covers them all.
    QImage image(ClientWidth, ClientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintSurface(p, 1.0);
    return image;
}

void Form1::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintSurface(painter, devicePixelRatioF());
}

void Form1::mousePressEvent(QMouseEvent *event) {
    // Only the window's own surface moves it: presses on the cells, labels and
    // the strip arrive here too when those controls pass them on.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
        // childAt skips hidden children, so the spare cell and a hidden clock do not block
        // dragging.
        event->ignore();
        return;
    }
    event->accept();
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // No window manager took the move: follow the mouse ourselves.
    m_dragging = true;
    // Pressing at (510, 320) with the window at (500, 300) gives the offset (10, 20); moving the
    // pointer to (530, 330) then puts the window at (520, 310).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void Form1::mouseMoveEvent(QMouseEvent *event) {
    // Also checks the held buttons, so a release that never arrived does not leave the window
    // following the mouse.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void Form1::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
