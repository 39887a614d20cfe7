#pragma once
// The console's auxiliaries: the preview toggle Check4 (">>" / "<<") that
// widens the window onto the numbered-ticket preview, the preview area
// (picSeirikenPrev and the company list Combo1), the scroll speed and
// interval bars HScroll1(0)/(1) with their displays Label1(0)/(1), the version
// button Command8 and the hidden menu MnuHide with MnuHideCopy.

#include "console/PreviewServices.h"
#include "preview/TicketPlugin.h"
#include "preview/TicketPluginHost.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

// picSeirikenPrev: a white picture box that keeps its drawing.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget *parent);

    const QImage &picture() const { return m_picture; }
    QImage &picture() { return m_picture; }
    // A new size starts a blank white picture.
    void setPictureSize(int width, int height);
    void clear();

signals:
    void pressed(Qt::MouseButton button, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

class ConsolePreview : public QObject {
    Q_OBJECT
public:
    // Two borders of 3 pixels: the outer widths 359 and 600 hold clients of
    // 353 and 594 pixels.
    static constexpr int NominalFrameWidth = 6;

    // Builds the controls on the console; the bars go into Frame6.
    ConsolePreview(QWidget *console, QFrame *frame6, PreviewServices services = {});

    // Where the scroll settings go: Speed and ScrollStartWait of the strip.
    void setStripSettings(std::function<void(qint16 speed, qint32 startWait)> apply) {
        m_applyScroll = std::move(apply);
    }
    // The board, disabled while the version box is open.
    void setPanelWindow(QWidget *panel) { m_panel = panel; }
    void setModelNumber(const QString &model) { m_modelNumber = model; }

    QPushButton *toggle() const { return m_toggle; }
    PreviewPicture *picture() const { return m_picture; }
    QComboBox *companies() const { return m_companies; }
    QScrollBar *scrollBar(int i) const { return m_bars.at(static_cast<size_t>(i)); }
    // HScroll1(i).Value (the bar's own value): the left end is the high end
    // (2000, 3000).
    int scrollValue(int i) const;
    void setScrollValue(int i, int value);
    QLabel *scrollDisplay(int i) const { return m_displays.at(static_cast<size_t>(i)); }
    QPushButton *versionButton() const { return m_version; }
    QMenu *menu() const { return m_menu; }

    // The handlers.
    void toggleClicked();
    void scrollChanged(int index);
    void showVersion();
    void copyPicture();

    // The version box's text, lines ended by CR LF.
    QString versionText() const;

    // The ticket of one stop: the box cleared to white and, when the preview
    // is on, drawn by the plug-in, then shown at once.
    void drawTicket(bool previewOn, const QString &pluginPath, const TicketFields &fields);
    // Combo1's selected position, -1 when none.
    int companyIndex() const;
    // Names added to Combo1; a list with no choice keeps none.
    void addCompanies(const QStringList &names);

    // What the settings file keeps and restores.
    bool previewOpen() const;
    void setPreviewOpen(bool open);

private:
    void buildPreviewArea();
    void buildBars(QFrame *frame6);
    QWidget *m_console;
    PreviewServices m_services;
    TicketPluginHost m_ownPlugins; // when none is given
    QWidget *m_panel = nullptr;
    QString m_modelNumber;
    QPushButton *m_toggle = nullptr;
    PreviewPicture *m_picture = nullptr;
    QComboBox *m_companies = nullptr;
    std::array<QScrollBar *, 2> m_bars{};
    std::array<QLabel *, 2> m_displays{};
    QPushButton *m_version = nullptr;
    QMenu *m_menu = nullptr;
    std::function<void(qint16, qint32)> m_applyScroll;
    int m_shiftedBy = 0; // how far widening moved the window left
    QPoint m_shiftedTo;
};
