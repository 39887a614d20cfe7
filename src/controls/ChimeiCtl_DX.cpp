#include "controls/ChimeiCtl_DX.h"

#include "base/Clock.h"
#include "base/Colour.h"
#include "base/GivenOr.h"
#include "display/BoardLook.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <cmath>

// The frame `Picture2`: the strip's kept image where the strip stands, the
// frame's background around it, dot for dot.
class ChimeiFrameView : public QWidget {
public:
    explicit ChimeiFrameView(ChimeiCtl_DX *owner) : QWidget(owner), m_owner(owner) {
        setObjectName(QStringLiteral("Picture2"));
        // Every pixel is painted here (the background in the palette's window
        // colour), so Qt neither fills it first nor paints what lies behind.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Draws the part of the frame that is on the screen straight into the
    // window's backing store and puts it on the screen: what a paint event
    // of the whole frame would show, without the widget tree's round of
    // dirty regions, siblings and clipping. Qt's own paint is left to do it
    // (false) where the window is not on the screen or where the frame is
    // not shown as it is: covered by a widget above, clipped by a mask or an
    // effect, or inside a native child window.
    bool showNow() {
        if (!isVisible() || !updatesEnabled())
            return false;
        QWidget *top = window();
        QWindow *win = top->windowHandle();
        QBackingStore *store = top->backingStore();
        if (!win || !store || !win->isExposed() || win->surfaceType() != QSurface::RasterSurface ||
            store->size().isEmpty())
            return false;
        const QRect area = openArea(top);
        if (area.isEmpty())
            return false;
        const QPoint at = mapTo(top, QPoint());
        const QRegion region(area);
        store->beginPaint(region);
        QPaintDevice *device = store->paintDevice();
        if (device) {
            QPainter p(device);
            p.translate(at);
            paint(p, area.translated(-at));
        }
        store->endPaint();
        if (!device)
            return false;
        // Told at the same point as a paint event: painted, about to be put
        // on the screen.
        painted(area.width() * area.height());
        store->flush(region, win);
        return true;
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        int pixels = 0;
        for (const QRect &r : event->region()) {
            paint(p, r);
            pixels += r.width() * r.height();
        }
        painted(pixels);
    }

private:
    // The frame's pixels in `r` (frame coordinates): the strip's image where
    // the strip stands, the background beside and below it.
    void paint(QPainter &p, const QRect &r) const {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect strip = m_owner->m_place;
        const QRect on = r & strip;
        const QBrush &back = palette().window();
        if (on.isEmpty()) {
            p.fillRect(r, back);
            return;
        }
        p.drawImage(on, m_owner->m_strip.image(), on.translated(-strip.topLeft()));
        // What is left of r around `on`: the bands above and below it, then
        // the pieces left and right of it.
        if (r.top() < on.top())
            p.fillRect(QRect(r.left(), r.top(), r.width(), on.top() - r.top()), back);
        if (on.bottom() < r.bottom())
            p.fillRect(QRect(r.left(), on.bottom() + 1, r.width(), r.bottom() - on.bottom()), back);
        if (r.left() < on.left())
            p.fillRect(QRect(r.left(), on.top(), on.left() - r.left(), on.height()), back);
        if (on.right() < r.right())
            p.fillRect(QRect(on.right() + 1, on.top(), r.right() - on.right(), on.height()), back);
    }

    void painted(int pixels) {
        ++m_owner->m_frames;
        emit m_owner->framePainted(pixels);
    }

    // The frame's part inside every widget it lies in, in the coordinates of
    // `top`; empty where something else decides what is shown there.
    QRect openArea(const QWidget *top) const {
        QRect area = rect();
        for (const QWidget *w = this; w != top; w = w->parentWidget()) {
            if (w->internalWinId() || w->graphicsEffect() || !w->mask().isEmpty())
                return {};
            const QWidget *parent = w->parentWidget();
            area = area.translated(w->pos()) & parent->rect();
            // Widgets later in the parent's list are stacked above.
            const QObjectList &siblings = parent->children();
            for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size();
                 ++i) {
                if (!siblings[i]->isWidgetType())
                    continue;
                const auto *above = static_cast<const QWidget *>(siblings[i]);
                if (!above->isWindow() && above->isVisible() && above->geometry().intersects(area))
                    return {};
            }
        }
        return top->graphicsEffect() ? QRect() : area;
    }

    ChimeiCtl_DX *m_owner;
};

namespace {
constexpr int kWidth = 432, kHeight = 56, kFrameHeight = 58;
} // namespace

ChimeiCtl_DX::ChimeiCtl_DX(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChimeiCtl_DX"));
    setFixedSize(kWidth, kHeight);
    m_frame = new ChimeiFrameView(this);
    m_frame->setGeometry(0, 0, kWidth, kFrameHeight);
    m_strip.style.backColor = 0x404040; // RGB(64, 64, 64)
    m_strip.style.foreColor = 0x80C0FF; // RGB(255, 192, 128)
    m_strip.clear();
    applyBackground();
    placeStrip();

    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &ChimeiCtl_DX::advanceScroll);
}

ChimeiCtl_DX::~ChimeiCtl_DX() = default;

void ChimeiCtl_DX::applyBackground() {
    QPalette pal = m_frame->palette();
    pal.setColor(QPalette::Window, toQColor(m_strip.style.backColor));
    m_frame->setPalette(pal);
}

bool ChimeiCtl_DX::setPlace() {
    const QRect g(ScrollModel::shown(m_left), -1, m_strip.width(), kHeight);
    if (m_place == g)
        return false;
    m_place = g;
    ++m_moves;
    return true;
}

void ChimeiCtl_DX::placeStrip() {
    setPlace();
    m_frame->update();
}

void ChimeiCtl_DX::moveStrip() {
    if (setPlace())
        showFrame();
}

void ChimeiCtl_DX::showFrame() {
    // A moved strip is shown in this frame, not whenever the next update
    // request comes round, so that no frame is skipped or doubled. The whole
    // visible window is drawn from the kept image: putting its 432 x 56
    // pixels on the screen costs the X server one copy, where shifting what
    // is there and painting the new columns costs it two (within the
    // window's pixmap, then to the window), and costs this process the
    // bookkeeping of the shifted and exposed regions.
    if (m_frame->showNow())
        return;
    m_frame->update();
    if (isVisible()) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window(), &request);
    }
}

void ChimeiCtl_DX::setBackColor(quint32 colour) {
    m_strip.style.backColor = colour;
    m_strip.clear();
    applyBackground();
    m_frame->update();
}

void ChimeiCtl_DX::setAppearance(qint16 appearance) {
    // The frame has no border, so the appearance changes nothing visible and
    // the frame keeps its size; the strip's background is set again.
    m_appearance = appearance;
    setBackColor(m_strip.style.backColor);
}

void ChimeiCtl_DX::setFontBold(bool bold) {
    m_strip.style.fontBold = bold;
    m_strip.raster.bold = bold;
}

void ChimeiCtl_DX::setTsugiwaMode(qint16 mode) {
    m_strip.style.tsugiwaMode = BoardLook::shownTsugiwaMode(mode);
}

void ChimeiCtl_DX::DrawDot54(int x, int y, const QString &text) {
    m_strip.drawDot54(x, y, text);
    m_frame->update();
}

void ChimeiCtl_DX::DrawTsugiwa() {
    m_strip.drawTsugiwa();
    m_frame->update();
}

void ChimeiCtl_DX::Refresh() {
    m_frame->update();
}

void ChimeiCtl_DX::prepareNames(const QStringList &names, int delayMs) {
    QList<GlyphKey> keys;
    for (const QString &name : names)
        keys += m_strip.nameKeys(name);
    m_strip.cache().sampleWhenIdle(keys, delayMs);
}

void ChimeiCtl_DX::SetChimei(const QString &text) {
    m_strip.clear();
    applyBackground();
    m_frame->update();
    if (text.isEmpty())
        return;

    const ChimeiLayout layout = m_strip.drawName(text);
    m_left = static_cast<float>(layout.startLeft);
    if (layout.scrolls) {
        startScroll();
    } else {
        m_scroll.stop();
        m_frameTimer.stop();
        m_left = 0;
    }
    placeStrip();
}

void ChimeiCtl_DX::showStrip(const QImage &image, bool scrolls) {
    m_strip.setImage(image);
    applyBackground();
    if (scrolls) {
        m_left = kWidth;
        startScroll();
    } else {
        m_scroll.stop();
        m_frameTimer.stop();
        m_left = 0;
    }
    placeStrip();
}

void ChimeiCtl_DX::startScroll() {
    if (m_speed == 0)
        setSpeed(1);
    // Frames come on the screen's grid, and only when a pixel moves; a frame
    // held up beyond one interval (the GUI thread stalled) is a pause, so the
    // name goes on from where it stood instead of jumping.
    m_scroll.setFrameInterval(frameIntervalMs());
    m_scroll.start(givenOr(m_clock, systemClock()).steadyMs(), kWidth, m_strip.width());
    advanceScroll();
}

void ChimeiCtl_DX::setSpeed(qint16 speed) {
    m_speed = speed;
    replan();
}

void ChimeiCtl_DX::setScrollStartWait(qint32 ms) {
    m_startWait = ms;
    replan();
}

void ChimeiCtl_DX::replan() {
    // The planned frame was for the old values: bring the scroll to now and
    // plan again with the new ones.
    if (m_scroll.running() && m_frameTimer.isActive())
        advanceScroll();
}

void ChimeiCtl_DX::armFrameTimer(qint64 nowMs) {
    const qint64 wait = std::clamp<qint64>(m_scroll.wakeAt() - nowMs, 0, 1 << 30);
    m_frameTimer.start(static_cast<int>(wait));
}

int ChimeiCtl_DX::frameIntervalMs() const {
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double hz = s ? s->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::floor(1000.0 / (hz > 1 ? hz : 60.0))), 4, 40);
}

void ChimeiCtl_DX::advanceScroll() {
    if (!m_scroll.running()) {
        m_frameTimer.stop();
        return;
    }
    const qint64 now = givenOr(m_clock, systemClock()).steadyMs();
    m_scroll.advanceTo(now, m_speed, m_startWait);
    armFrameTimer(now);
    m_left = m_scroll.left();
    moveStrip();
}

QList<QPair<QString, QVariant>> ChimeiCtl_DX::writeProperties() const {
    const ChimeiStyle d;
    const ChimeiStyle &s = m_strip.style;
    QList<QPair<QString, QVariant>> out;
    auto put = [&out](const char *name, auto value, auto def) {
        if (value != def)
            out.append({QString::fromLatin1(name), QVariant::fromValue(value)});
    };
    put("BackColor", s.backColor, d.backColor);
    put("ForeColor", s.foreColor, d.foreColor);
    put("Speed", m_speed, qint16(5));
    put("ScrollStartWait", m_startWait, qint32(1500));
    put("Mode", m_mode, qint16(0));
    put("Appearance", m_appearance, qint16(1));
    put("FontMode", s.fontMode, d.fontMode);
    put("FontBold", s.fontBold, d.fontBold);
    put("TsugiwaMode", s.tsugiwaMode, d.tsugiwaMode);
    put("TsugiwaColor", s.tsugiwaColor, d.tsugiwaColor);
    put("TsugiwaFontMode", s.tsugiwaFontMode, d.tsugiwaFontMode);
    put("TsugiwaBold", s.tsugiwaBold, d.tsugiwaBold);
    return out;
}

void ChimeiCtl_DX::readProperties(const QVariantMap &values) {
    const ChimeiStyle d;
    ChimeiStyle &s = m_strip.style;
    auto get = [&values](const char *name, auto def) {
        const QVariant v = values.value(QString::fromLatin1(name));
        return v.isValid() ? v.value<decltype(def)>() : def;
    };
    s.backColor = get("BackColor", d.backColor);
    s.foreColor = get("ForeColor", d.foreColor);
    m_speed = get("Speed", qint16(5));
    m_startWait = get("ScrollStartWait", qint32(1500));
    m_mode = get("Mode", qint16(0));
    m_appearance = get("Appearance", qint16(1));
    s.fontMode = get("FontMode", d.fontMode);
    s.fontBold = get("FontBold", d.fontBold);
    s.tsugiwaMode = get("TsugiwaMode", d.tsugiwaMode);
    s.tsugiwaColor = get("TsugiwaColor", d.tsugiwaColor);
    s.tsugiwaFontMode = get("TsugiwaFontMode", d.tsugiwaFontMode);
    s.tsugiwaBold = get("TsugiwaBold", d.tsugiwaBold);
    m_strip.clear();
    applyBackground();
    m_frame->update();
}
