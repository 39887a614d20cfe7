#pragma once
// The board window: borderless, its caption seen only in the task bar. It
// shows the panel picture, the twelve fare cells with their ticket-number
// labels, the stop-name strip and the (hidden) clock.

#include "base/Board.h"
#include "base/Colour.h"
#include "display/BoardLook.h"
#include "display/PanelPicture.h"
#include "display/PanelWindowPosition.h"
#include "display/mdl418_000.h"

#include <QPixmap>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ChimeiCtl_DX;
class Clock;
class DigitDialogService;
class K_Degit;
class QLabel;
class Prompts;

class Form1 : public QWidget, public SeirikenLabelSink {
    Q_OBJECT
public:
    static constexpr int ClientWidth = BoardLook::Width;
    static constexpr int ClientHeight = BoardLook::Height;
    static constexpr int FareCells = Board::FareCells;
    // Where no picture covers the window.
    static QColor backgroundColour() { return BoardLook::background(); }

    // `digitDialog`: the settings dialog of the fare cells (the real one when
    // none is given).
    explicit Form1(DigitDialogService *digitDialog = nullptr, QWidget *parent = nullptr);
    ~Form1() override;

    // Gives the window the rectangular region of its client area.
    void applyRegion();
    // Shutdown: the region belongs to the window system, nothing is left to free.
    void DeleteRgn();

    // A close request that reaches the board (a system shortcut) is handed
    // to this function; the board itself never ends the program.
    void setCloseRequestHandler(std::function<void()> handler) {
        m_onCloseRequest = std::move(handler);
    }
    // Message boxes of the board (the real ones when none is given).
    void setPrompts(Prompts *prompts) { m_prompts = prompts; }
    Prompts &prompts() const;
    // The console, disabled while a cell's settings dialog is open.
    void setControlPanel(QWidget *console) { m_controlPanel = console; }
    // The clock's time source (the system clock when none is given).
    void setClock(const Clock *clock) { m_clock = clock; }

    // Controls, by the indexes of the board: Degit(0..12), lblSeiriNum(0..12),
    // TimeDegit(0..1).
    K_Degit *Degit(int k) const { return m_degit.at(static_cast<size_t>(k)); }
    QLabel *lblSeiriNum(int k) const { return m_labels.at(static_cast<size_t>(k)); }
    K_Degit *TimeDegit(int j) const { return m_timeDegit.at(static_cast<size_t>(j)); }
    QTimer *Timer1() { return &m_timer1; }
    ChimeiCtl_DX *ChimeiCtl() const { return m_chimei; }

    // The picture shown now and the three built-in holders imgRes(0..2).
    const PanelPicture &Picture() const { return m_picture; }
    void setPicture(const PanelPicture &picture);
    const PanelPicture &imgRes(int i) const { return m_imgRes.at(static_cast<size_t>(i)); }
    void setImgRes(int i, const PanelPicture &picture) {
        m_imgRes.at(static_cast<size_t>(i)) = picture;
    }
    // Shows the picture of imgRes(0) and copies it into imgRes(1) and imgRes(2).
    void installBuiltInPicture();

    // The "次は" plate of the built-in picture while the strip shows a line
    // in another language: that language's prefix in its place, or nothing
    // (an empty prefix). A user's picture is left as it is.
    void setPlatePrefix(const QString &lang, const QString &prefix);
    // The plate as the picture draws it, "次は".
    void showPlateAsDrawn();
    // The prefix the plate shows in place of "次は", if any.
    std::optional<QString> platePrefix() const;
    // Whether the stop on the board is the first of the route, told with
    // each display update.
    void setFirstStop(bool first) { m_firstStop = first; }
    bool firstStop() const { return m_firstStop; }

    // Text colour of lblSeiriNum(1..12).
    void setTicketNumberColor(Colour colour);
    Colour ticketNumberColor() const { return m_ticketColour; }
    // Shows or hides lblSeiriNum(1..12).
    void setTicketNumbersVisible(bool visible);
    // The label numbering of the main module, written onto this board.
    void SeirikenNumSet(qint16 style, qint16 zeroPad);

    // The stored position, in 1/1440 inch.
    void GetFormInfo(PanelWindowPosition &position) const;
    void SetFormInfo(const PanelWindowPosition &position);

    // A double-click on fare cell Degit(k) (1..12): its digit settings dialog,
    // whose accepted values go to all twelve cells.
    void Degit_DblClick(int k);
    // Timer1, the one-second clock timer (no caption): one tick of the clock.
    void Timer1_Timer();

    // The window's own surface: the picture on the background, no controls.
    QImage surface() const;

    // SeirikenLabelSink
    void setSeirikenFont(int label, const QString &family) override;
    void setSeirikenText(int label, const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void paintSurface(QPainter &painter, qreal dpr) const;

    std::array<K_Degit *, FareCells + 1> m_degit{};
    std::array<QLabel *, FareCells + 1> m_labels{};
    std::array<K_Degit *, 2> m_timeDegit{};
    ChimeiCtl_DX *m_chimei = nullptr;
    QTimer m_timer1;
    std::array<PanelPicture, 3> m_imgRes;
    PanelPicture m_picture;
    mutable QImage m_artCache; // the built-in artwork at the screen's pixel ratio
    struct PlatePrefix {
        QString lang, prefix;
    };
    std::optional<PlatePrefix> m_plate;
    bool m_firstStop = false;
    Colour m_ticketColour = RGB(255, 255, 255);
    Prompts *m_prompts = nullptr;
    DigitDialogService *m_digitDialog = nullptr; // the cells' settings dialog
    QPointer<QWidget> m_controlPanel;
    const Clock *m_clock = nullptr;
    std::function<void()> m_onCloseRequest;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
