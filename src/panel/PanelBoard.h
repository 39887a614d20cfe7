#pragma once
// The board as the route operation sees it, on the real controls: the twelve
// fare cells K_Degit, the stop-name strip ChimeiCtl_DX and the clock of the
// board window.

#include "base/Board.h"
#include "route/RoutePorts.h"

#include <array>
#include <functional>

class ChimeiCtl_DX;
class K_Degit;

class PanelBoard : public BoardView {
public:
    struct Clock {
        std::function<void()> stop;   // timer off, both clock cells empty
        std::function<void()> resume; // timer on when the clock is shown
    };

    PanelBoard(std::array<K_Degit *, Board::FareCells> cells, ChimeiCtl_DX *strip,
               Clock clock = {});

    void setCellValue(int cell, const QVariant &value) override;
    void resetCell(int cell, bool lit) override;
    qint16 tsugiwaMode() const override;
    void setTsugiwaMode(qint16 mode) override;
    void setChimei(const QString &text) override;
    // Told to the board window the strip lies on.
    void setFirstStop(bool first) override;
    // Told of every stop name put on the strip, right after it is drawn.
    void setNameShown(std::function<void(const QString &)> shown) { m_shown = std::move(shown); }
    void prepareChimei(const QStringList &names) override;
    void stopClock() override;
    void resumeClock() override;

private:
    K_Degit *cell(int k) const;

    std::array<K_Degit *, Board::FareCells> m_cells;
    ChimeiCtl_DX *m_strip;
    std::function<void(const QString &)> m_shown;
    Clock m_clock;
};
