#pragma once
// The stop-name strip of the board: names drawn as light dots, the "次は"
// prefix, and a timer-driven scroll for names longer than the strip.
//
// The frame `Picture2` (the visible window, always in BackColor) is the one
// child widget. The strip `Picture1` is a surface inside it: the kept image of
// ChimeiStrip at its place in the frame (left = the scroll position, top -1,
// the image's width), which the frame paints. A frame of the scroll draws the
// frame's visible window from the kept image straight into the window's
// backing store and puts it on the screen. The glyph raster is an image of
// ChimeiStrip, not a widget.

#include "display/ChimeiStrip.h"
#include "display/ScrollModel.h"

#include <QRect>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

class ChimeiFrameView;

class Clock;

class ChimeiCtl_DX : public QWidget {
    Q_OBJECT
public:
    // A newly placed control: back RGB(64, 64, 64), fore RGB(255, 192, 128).
    explicit ChimeiCtl_DX(QWidget *parent = nullptr);
    ~ChimeiCtl_DX() override;

    quint32 BackColor() const { return m_strip.style.backColor; }
    void setBackColor(quint32 colour);
    quint32 ForeColor() const { return m_strip.style.foreColor; }
    void setForeColor(quint32 colour) { m_strip.style.foreColor = colour; }
    qint16 Speed() const { return m_speed; }
    void setSpeed(qint16 speed);
    qint32 ScrollStartWait() const { return m_startWait; }
    void setScrollStartWait(qint32 ms);
    qint16 Mode() const { return m_mode; }
    void setMode(qint16 mode) { m_mode = mode; }
    qint16 Appearance() const { return m_appearance; }
    void setAppearance(qint16 appearance);
    qint16 FontMode() const { return m_strip.style.fontMode; }
    void setFontMode(qint16 mode) { m_strip.style.fontMode = mode; }
    bool FontBold() const { return m_strip.style.fontBold; }
    void setFontBold(bool bold);
    qint16 TsugiwaMode() const { return m_strip.style.tsugiwaMode; }
    void setTsugiwaMode(qint16 mode);
    quint32 TsugiwaColor() const { return m_strip.style.tsugiwaColor; }
    void setTsugiwaColor(quint32 colour) { m_strip.style.tsugiwaColor = colour; }
    qint16 TsugiwaFontMode() const { return m_strip.style.tsugiwaFontMode; }
    void setTsugiwaFontMode(qint16 mode) { m_strip.style.tsugiwaFontMode = mode; }
    bool TsugiwaBold() const { return m_strip.style.tsugiwaBold; }
    void setTsugiwaBold(bool bold) { m_strip.style.tsugiwaBold = bold; }

    // Shows a stop name; a name too long for the strip starts scrolling and
    // replaces any running scroll. The empty name blanks the strip only.
    void SetChimei(const QString &text);
    // Shows a line already drawn (a stop name in another language): it stands
    // at left 0, or scrolls in from the right edge like a long name.
    void showStrip(const QImage &image, bool scrolls);
    void DrawDot54(int x, int y, const QString &text);
    void DrawTsugiwa();
    void Refresh();
    // Samples the glyphs of names about to be shown (a route's stops) when the
    // program is idle, after `delayMs`, so that their SetChimei finds them ready.
    void prepareNames(const QStringList &names, int delayMs = 0);

    // Stored properties: the named values that differ from their defaults, in
    // their fixed order; reading applies them without the setters' checks.
    QList<QPair<QString, QVariant>> writeProperties() const;
    void readProperties(const QVariantMap &values);

    // The strip's state, for the board and for tests.
    const QImage &stripImage() const { return m_strip.image(); }
    float stripLeft() const { return m_left; }
    int stripWidth() const { return m_strip.width(); }
    // The strip's place in the frame: (shown left, -1), its width, 56 high.
    QRect stripGeometry() const { return m_place; }
    bool isScrolling() const { return m_scroll.running(); }
    const ScrollModel &scrollModel() const { return m_scroll; }

    // Time source of the scroll: the clock's steady milliseconds (the
    // system clock when none is given).
    void setClock(const Clock *clock) { m_clock = clock; }
    // Brings the scroll up to the clock's time, moves the strip and arms the
    // frame timer for the next frame that moves it; the timer calls it.
    void advanceScroll();
    qint64 paintedFrames() const { return m_frames; }
    qint64 stripMoves() const { return m_moves; }

signals:
    // The frame has been painted (`pixels` of it), by a paint event or by a
    // frame of the scroll drawn straight into the backing store, just before
    // it is put on the screen.
    void framePainted(int pixels);

private:
    void applyBackground();
    // The strip's place from m_left; true when it changed.
    bool setPlace();
    void placeStrip();
    void moveStrip();
    void showFrame();
    void startScroll();
    void replan();
    void armFrameTimer(qint64 nowMs);
    int frameIntervalMs() const;

    ChimeiStrip m_strip;
    ScrollModel m_scroll;
    ChimeiFrameView *m_frame = nullptr;
    QRect m_place;
    QTimer m_frameTimer;
    const Clock *m_clock = nullptr;
    float m_left = 0;
    qint16 m_speed = 5;
    qint32 m_startWait = 1500;
    qint16 m_mode = 0;
    qint16 m_appearance = 1;
    qint64 m_frames = 0;
    qint64 m_moves = 0;
    friend class ChimeiFrameView;
};
