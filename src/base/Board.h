#pragma once
// The board's fixed shape, shared by the rules, the windows and the files.

namespace Board {

// Fare cells Degit(1..12), one under each numbered-ticket label.
constexpr int FareCells = 12;

} // namespace Board
