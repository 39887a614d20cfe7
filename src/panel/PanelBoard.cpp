/*
 * Passes the route operation's calls on to the real controls, and skips a call whose cell, strip
 * or clock function is absent.
 */
#include "panel/PanelBoard.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "panel/Form1.h"

PanelBoard::PanelBoard(std::array<K_Degit *, Board::FareCells> cells, ChimeiCtl_DX *strip,
                       Clock clock)
    : m_cells(cells), m_strip(strip), m_clock(std::move(clock)) {}

// Maps board numbers 1 to 12 onto array indexes 0 to 11; any other number gives null, which the
// callers ignore.
K_Degit *PanelBoard::cell(int k) const {
    if (k < 1 || k > Board::FareCells)
        return nullptr;
    return m_cells.at(static_cast<size_t>(k - 1));
}

void PanelBoard::setCellValue(int k, const QVariant &value) {
    if (K_Degit *c = cell(k))
        c->setValue(value);
}

void PanelBoard::resetCell(int k, bool lit) {
    if (K_Degit *c = cell(k))
        c->ResetDegit(lit);
}

qint16 PanelBoard::tsugiwaMode() const {
    return m_strip ? m_strip->TsugiwaMode() : 0;
}

void PanelBoard::setTsugiwaMode(qint16 mode) {
    if (m_strip)
        m_strip->setTsugiwaMode(mode);
}

void PanelBoard::setChimei(const QString &text) {
    if (m_strip)
        m_strip->SetChimei(text);
    // Comes after the strip has its text, so the listener finds the new name in place. It is told
    // even when there is no strip.
    if (m_shown)
        m_shown(text);
}

void PanelBoard::setFirstStop(bool first) {
    // The window is looked up at each call; a strip outside a Form1 is skipped.
    if (auto *board = m_strip ? qobject_cast<Form1 *>(m_strip->window()) : nullptr)
        board->setFirstStop(first);
}

void PanelBoard::prepareChimei(const QStringList &names) {
    if (m_strip)
        m_strip->prepareNames(names);
}

void PanelBoard::stopClock() {
    if (m_clock.stop)
        m_clock.stop();
}

void PanelBoard::resumeClock() {
    if (m_clock.resume)
        m_clock.resume();
}
