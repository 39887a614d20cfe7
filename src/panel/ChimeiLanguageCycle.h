#pragma once
// The strip in several languages: after a stop's Japanese name has been seen
// (a name that stands, for the chosen seconds; a long one, for one whole
// scroll) each chosen language follows with its own prefix, then the
// Japanese again, round and round until the next stop name. It feeds the
// strip its next line at the right moment and leaves the Japanese drawing
// to the strip itself. The "次は" plate of the board the strip lies on says
// the prefix of the language shown (nothing on the first stop), "次は" again
// with the Japanese. With no language chosen, or no names for a stop, it
// does nothing at all.

#include "route/StopNames.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class ChimeiCtl_DX;
class Clock;
class Form1;

class ChimeiLanguageCycle : public QObject {
    Q_OBJECT
public:
    // The languages offered, in the order they follow the Japanese.
    static QStringList offeredLanguages();
    static constexpr int DefaultStandMs = 3000;

    explicit ChimeiLanguageCycle(ChimeiCtl_DX *strip, const Clock *clock = nullptr,
                                 QObject *parent = nullptr);

    // The chosen languages (kept in the offered order) and how long a line
    // that does not scroll stands.
    void setLanguages(const QStringList &langs);
    QStringList languages() const { return m_chosen; }
    void setStandMs(int ms) { m_standMs = std::max(ms, 500); }
    int standMs() const { return m_standMs; }

    // The other names of the stop whose Japanese name comes next.
    void setOtherNames(const QList<StopName> &names) { m_pending = names; }
    // The strip has just been given `text` (the Japanese name) with its
    // prefix mode as it stands; starts the round when there is more to show.
    void nameShown(const QString &text);

    // What the strip shows: "ja", or the language tag of the line.
    QString showing() const;
    bool running() const { return !m_lines.isEmpty(); }
    // Moves on when the line now shown has had its time; the timer calls it.
    void tick();

private:
    void show(int index);
    qint64 now() const;
    // The board window the strip lies on, if it lies on one.
    Form1 *board() const;

    ChimeiCtl_DX *m_strip;
    const Clock *m_clock;
    QTimer m_timer;
    QStringList m_chosen;
    int m_standMs = DefaultStandMs;
    QList<StopName> m_pending;
    QList<StopName> m_lines; // the other languages of the shown stop
    QString m_japanese;
    qint16 m_tsugiwaMode = 0;
    bool m_firstStop = false;
    int m_index = 0; // 0 the Japanese, k the k-th other line
    bool m_scrolls = false;
    qint64 m_since = 0;
};
