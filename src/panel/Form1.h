#pragma once
// The board window: borderless, its caption seen only in the task bar.

#include <QWidget>

#include <functional>

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 529;
    static constexpr int ClientHeight = 282;

    explicit Form1(QWidget *parent = nullptr);

    // Gives the window the rectangular region of its client area.
    void applyRegion();
    // Drops the region again (shutdown).
    void DeleteRgn();

    // A close request that reaches the board (a system shortcut) is handed
    // to this function; the board itself never ends the program.
    void setCloseRequestHandler(std::function<void()> handler) {
        m_onCloseRequest = std::move(handler);
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onCloseRequest;
};
