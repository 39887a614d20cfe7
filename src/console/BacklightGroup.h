#pragma once
// The console's backlight group 「バックライト」: OFF, ON1 and ON2 side by side,
// and Option4_Click, which puts the state's panel picture and label colour on
// the board.

#include <QGroupBox>

#include <array>

class Form1;
class Prompts;
class QPushButton;
struct Options;

class BacklightGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int Width = 106;
    static constexpr int Height = 44;

    explicit BacklightGroup(QWidget *parent = nullptr);

    // The board it drives, the options it reads and its message boxes.
    void bind(Form1 *panel, const Options *options, Prompts *prompts);

    // Option4(0..2).
    QPushButton *Option4(int i) const { return m_buttons.at(static_cast<size_t>(i)); }
    // 0 when OFF is selected, 1 when ON1 is, otherwise 2.
    qint16 state() const;

    // Option4(state), "OFF", "ON1" or "ON2": applies backlight state 0, 1 or 2
    // to the board.
    void Option4_Click(qint16 state);

private:
    std::array<QPushButton *, 3> m_buttons{};
    Form1 *m_panel = nullptr;
    const Options *m_options = nullptr;
    Prompts *m_prompts = nullptr;
};
