#include "controls/ChimeiCtl_DX.h"

#include "base/Clock.h"
#include "base/Colour.h"
#include "base/GivenOr.h"
#include "display/BoardLook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

// The strip `Picture1`: paints the kept image, dot for dot.
class ChimeiStripView : public QWidget {
public:
    ChimeiStripView(ChimeiCtl_DX *owner, QWidget *parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("Picture1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect r = event->rect();
        p.drawImage(r, m_owner->m_strip.image(), r);
        ++m_owner->m_frames;
    }

private:
    ChimeiCtl_DX *m_owner;
};

namespace {
constexpr int kWidth = 432, kHeight = 56, kFrameHeight = 58;
} // namespace

ChimeiCtl_DX::ChimeiCtl_DX(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChimeiCtl_DX"));
    setFixedSize(kWidth, kHeight);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("Picture2"));
    m_frame->setGeometry(0, 0, kWidth, kFrameHeight);
    m_frame->setAutoFillBackground(true);
    m_view = new ChimeiStripView(this, m_frame);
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

void ChimeiCtl_DX::placeStrip() {
    const int left = ScrollModel::shown(m_left);
    const QRect g(left, -1, m_strip.width(), kHeight);
    if (m_view->geometry() != g) {
        m_view->setGeometry(g);
        ++m_moves;
    }
}

void ChimeiCtl_DX::setBackColor(quint32 colour) {
    m_strip.style.backColor = colour;
    m_strip.clear();
    applyBackground();
    m_view->update();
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
    m_view->update();
}

void ChimeiCtl_DX::DrawTsugiwa() {
    m_strip.drawTsugiwa();
    m_view->update();
}

void ChimeiCtl_DX::Refresh() {
    m_view->update();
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
    m_view->update();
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
    m_view->update();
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
    m_view->update();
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
    const qint64 moves = m_moves;
    placeStrip();
    // Moving the strip shifts its pixels on the window's backing store and
    // marks only what came into view (the strip's new columns, the frame
    // behind its end) to be painted from the kept image. Paint that now, in
    // this frame, not whenever the next update request comes round, so that
    // no frame is skipped or doubled.
    if (m_moves != moves && isVisible()) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window(), &request);
    }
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
    m_view->update();
}
