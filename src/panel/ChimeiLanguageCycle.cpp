/*
 * Shows a stop name on the strip in Japanese and then in each chosen language in turn, over and
 * over. Each new name enters through nameShown, which collects the lines available for it and
 * starts a timer; tick decides when the present line has had its time, and show draws the next.
 * The position m_index is 0 for Japanese and n for m_lines[n - 1]. The board's plate is switched
 * along with the strip whenever the strip's window is a Form1.
 */
#include "panel/ChimeiLanguageCycle.h"

#include "base/Clock.h"
#include "base/GivenOr.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/ChimeiOtherLayout.h"
#include "panel/Form1.h"

namespace {
constexpr int kTickMs = 20;
} // namespace

QStringList ChimeiLanguageCycle::offeredLanguages() {
    return {QStringLiteral("en"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"),
            QStringLiteral("ko")};
}

ChimeiLanguageCycle::ChimeiLanguageCycle(ChimeiCtl_DX *strip, const Clock *clock, QObject *parent)
    : QObject(parent), m_strip(strip), m_clock(clock) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ChimeiLanguageCycle::tick);
}

// Keeps only offered languages, in the offered order and without duplicates: ko, fr, en becomes
// en, ko. A cycle already running keeps its lines; the choice counts from the next name.
void ChimeiLanguageCycle::setLanguages(const QStringList &langs) {
    m_chosen.clear();
    for (const QString &lang : offeredLanguages())
        if (langs.contains(lang))
            m_chosen << lang;
}

Form1 *ChimeiLanguageCycle::board() const {
    return m_strip ? qobject_cast<Form1 *>(m_strip->window()) : nullptr;
}

qint64 ChimeiLanguageCycle::now() const {
    return givenOr(m_clock, systemClock()).steadyMs();
}

QString ChimeiLanguageCycle::showing() const {
    return m_index == 0 || m_index > m_lines.size() ? QStringLiteral("ja")
                                                    : m_lines[m_index - 1].lang;
}

void ChimeiLanguageCycle::nameShown(const QString &text) {
    // The pending names are used up by one update, so a later name without translations of its own
    // cannot show the old ones.
    const QList<StopName> names = m_pending;
    m_pending.clear();
    m_lines.clear();
    m_index = 0;
    m_timer.stop();
    Form1 *shownOn = board();
    if (shownOn)
        shownOn->showPlateAsDrawn();
    if (text.isEmpty() || !m_strip)
        return;
    // Takes at most one line per language, the first that is not empty; a language without a name
    // is left out of the cycle.
    for (const QString &lang : m_chosen)
        for (const StopName &n : names)
            if (n.lang == lang && !n.name.isEmpty()) {
                m_lines << n;
                break;
            }
    if (m_lines.isEmpty())
        return;
    m_japanese = text;
    m_tsugiwaMode = m_strip->TsugiwaMode();
    m_firstStop = shownOn && shownOn->firstStop();
    m_scrolls = m_strip->isScrolling();
    m_since = now();
    m_timer.start(kTickMs);
}

void ChimeiLanguageCycle::tick() {
    if (m_lines.isEmpty() || !m_strip) {
        m_timer.stop();
        return;
    }
    // A scrolling line has had its time once it has left the frame; the
    // strip's own scroll tells, at the clock's time.
    if (m_scrolls) {
        m_strip->advanceScroll();
        if (m_strip->scrollModel().wraps() < 1)
            return;
    } else if (now() - m_since < m_standMs) {
        return;
    }
    // The extra place is the Japanese line: with two other languages the index runs 0, 1, 2 and
    // back to 0.
    show((m_index + 1) % (static_cast<int>(m_lines.size()) + 1));
}

void ChimeiLanguageCycle::show(int index) {
    m_index = index;
    m_since = now();
    Form1 *shownOn = board();
    if (index == 0) {
        // The Japanese line as the update drew it, prefix mode and all.
        if (shownOn)
            shownOn->showPlateAsDrawn();
        // The prefix mode saved by nameShown is set just for this drawing, then the strip's
        // present mode is put back.
        const qint16 mode = m_strip->TsugiwaMode();
        m_strip->setTsugiwaMode(m_tsugiwaMode);
        m_strip->SetChimei(m_japanese);
        m_strip->setTsugiwaMode(mode);
        m_scrolls = m_strip->isScrolling();
        return;
    }
    const StopName &line = m_lines[index - 1];
    // The style is read from the strip at each change, so new colours or fonts appear with the
    // next line.
    ChimeiStyle style;
    style.backColor = m_strip->BackColor();
    style.foreColor = m_strip->ForeColor();
    style.fontMode = m_strip->FontMode();
    style.fontBold = m_strip->FontBold();
    style.tsugiwaColor = m_strip->TsugiwaColor();
    style.tsugiwaBold = m_strip->TsugiwaBold();
    // The prefix stands where the Japanese one would: on the strip when the
    // update drew "次は" there, on the plate except on the first stop.
    const QString prefix = m_tsugiwaMode != 0 ? otherPrefix(line.lang) : QString();
    if (shownOn)
        shownOn->setPlatePrefix(
            line.lang, m_tsugiwaMode != 0 || !m_firstStop ? otherPrefix(line.lang) : QString());
    OtherLayout layout;
    const QImage image = drawChimeiOther(style, line.lang, prefix, line.name, &layout);
    m_strip->showStrip(image, layout.scrolls);
    m_scrolls = layout.scrolls;
}
