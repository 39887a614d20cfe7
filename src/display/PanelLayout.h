#pragma once
// Where the board's controls lie, in pixels of the board window. The built-in
// artwork is drawn around the same rectangles.

#include <QRect>

namespace PanelLayout {

constexpr int ArtWidth = 528;
constexpr int ArtHeight = 282;

constexpr int Columns = 6;
constexpr int CellX[Columns] = {91, 154, 215, 278, 340, 402};
constexpr int CellY[2] = {121, 172};
constexpr int CellWidth = 57;
constexpr int CellHeight = 29;

constexpr int LabelX[Columns] = {94, 156, 218, 280, 342, 405};
constexpr int LabelY[2] = {103, 154};
constexpr int LabelWidth = 52;
constexpr int LabelHeight = 16;

// Fare cell k (1..12): cells 1 to 6 form the upper row.
constexpr QRect cellRect(int k) {
    return QRect(CellX[(k - 1) % Columns], CellY[(k - 1) / Columns], CellWidth, CellHeight);
}
// Ticket-number label k (1..12), just above cell k.
constexpr QRect labelRect(int k) {
    return QRect(LabelX[(k - 1) % Columns], LabelY[(k - 1) / Columns], LabelWidth, LabelHeight);
}

constexpr QRect SpareCell{140, 2, 52, 20};
constexpr QRect SpareLabel{79, 3, 52, 16};
constexpr QRect Strip{80, 18, 432, 56};
constexpr QRect ClockCell[2] = {QRect(363, 2, 26, 20), QRect(390, 2, 26, 20)};

} // namespace PanelLayout
