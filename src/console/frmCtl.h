#pragma once
// The driver's console 「集中操作盤」: a fixed dialog-like window with a close
// box only and no task-bar entry. Closing it is the only way to end the
// program; the close request goes to the handler set by start-up.

#include <QRegion>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QPushButton;

class frmCtl : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 353;
    static constexpr int ClientHeight = 173;
    static constexpr int KeyCount = 12;

    explicit frmCtl(QWidget *parent = nullptr);

    // The load of the console: runs once, the first time start-up touches it.
    // Sets the board's caption and shapes the twelve keypad keys.
    void load(QWidget *panelWindow, const QString &modelNumber);
    bool isLoaded() const { return m_loaded; }

    QPushButton *key(int index) const { return m_keys.at(static_cast<size_t>(index)); }
    const QRegion &keyRegion(int index) const {
        return m_keyRegions.at(static_cast<size_t>(index));
    }
    QFrame *entryFrame(int index) const { return m_frames.at(static_cast<size_t>(index)); }

    // Returns true when the program is to end (the close is accepted).
    void setCloseRequestHandler(std::function<bool()> handler) {
        m_onCloseRequest = std::move(handler);
    }

    // The key outline: (2, 2) to (28, 25) with 2 x 2 corner ellipses.
    static QRegion keyShape();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildKeypad(QFrame *frame);

    bool m_loaded = false;
    std::array<QFrame *, 2> m_frames{};
    std::array<QPushButton *, KeyCount> m_keys{};
    std::array<QRegion, KeyCount> m_keyRegions;
    std::function<bool()> m_onCloseRequest;
};
