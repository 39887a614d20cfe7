#pragma once
// The options dialog 「オプション」. It exists for the whole run, hidden, and
// is shown modally from the console; leaving it is only through OK, which
// applies the visual options to the board.
//
// The Options model is the store: every control is bound to one field and
// writes it the moment it is edited, and reads it back whenever the dialog
// is shown or the model is replaced (a settings file). The six pages are
// built the first time the dialog is shown, so start-up pays only for the
// window itself.

#include "console/PreviewServices.h"
#include "model/Options.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class BacklightGroup;
class ColourButton;
class Form1;
class K_Degit;
class Pickers;
class PluginPage;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmOption : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 638;
    static constexpr int ClientHeight = 374;
    static constexpr int PageCount = 6;

    // The creation steps: the lists start at their first entry and the fixed
    // ticket date is today's. `pickers`: the folder, file and colour
    // pickers (the real ones when null); `preview`: what page 5 reaches.
    frmOption(Options &options, const QDate &today, Pickers *pickers = nullptr,
              PreviewServices preview = {}, QWidget *parent = nullptr);
    ~frmOption() override;

    // The board and the console's backlight group that OK applies to.
    void bindBoard(Form1 *panel, BacklightGroup *backlight);

    Options &options() { return m_options; }
    CustomColours &customColours() { return m_customColours; }

    // The model as a whole, for the settings file. Setting it brings the
    // controls and every enabling rule in line with it.
    Options GetOptionInfo() const { return m_options; }
    void SetOptionInfo(const Options &options);
    // The model was changed from outside: the controls follow it.
    void modelChanged();

    // The pages; built on first show, or here.
    void buildPages();
    bool pagesBuilt() const { return m_built; }
    QWidget *page(int i) const { return m_pages.at(static_cast<size_t>(i)); }
    int frontPage() const { return m_front; }
    // The sound page's group in front: 0 before announcements, 1 forward and back.
    int soundSubPage() const { return m_soundSubPage; }

    // Page 5, whose plug-in and date groups PluginPage fills as the pages
    // are built; it exists from the start, so that SetPlgin can run before.
    PluginPage *pluginPage() const { return m_pluginPage; }
    QCheckBox *chkUseSeiriPrev() const { return m_useSeiriPrev; }
    QGroupBox *pluginGroup() const { return m_pluginGroup; }
    QGroupBox *dateGroup() const { return m_dateGroup; }
    // Runs after every reading of the model into the controls (their values,
    // then the enabling rules), for controls added to the pages later.
    void addModelReader(std::function<void()> reader) { m_readers.push_back(std::move(reader)); }

    // The handlers, as the controls run them.
    // Option1(0..5), the page buttons from 「運賃データと　放送用データ」
    // to 「　　整理券　　　プレビュー」.
    void Option1_Click(int index);
    // The sound page's Option5(0) 「放送前のサウンド...」 and
    // Option5(1) 「送り・戻し時のサウンド...」.
    void Option5_Click(int index);
    // The folder picker of the folder buttons Command3(0..1) "..." on page 0.
    QString GetPathString(const QString &defaultPath);
    void SetProp();
    // Command4 "OK": SetProp, then the dialog hides.
    void Command4_Click();

    void setVisible(bool visible) override;

signals:
    // The pages exist now (emitted once).
    void pagesCreated();

protected:
    void closeEvent(QCloseEvent *event) override;
    // While the dialog is up the windows under it take no input: minimised
    // or maximised by a window manager, it comes straight back as it was.
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // Bindings between a control and its field.
    QLineEdit *bindText(QWidget *parent, const QString &name, const QRect &place, QString &field);
    QCheckBox *bindCheck(QWidget *parent, const QString &name, const QString &caption,
                         const QRect &place, CheckState &field);
    QComboBox *bindCombo(QWidget *parent, const QString &name, const QRect &place,
                         const QStringList &entries, ListIndex &field);
    ColourButton *bindColour(QWidget *parent, const QString &name, const QRect &place,
                             Colour &field);
    // A choice: buttons by id, the id the model holds, and how a click sets it.
    void bindChoice(QButtonGroup *group, std::function<int()> read, std::function<void(int)> write);

    void buildPage0(QWidget *page);
    void buildPage1(QWidget *page);
    void buildPage2(QWidget *page);
    void buildPage3(QWidget *page);
    void buildPage4(QWidget *page);
    void buildPage5(QWidget *page);
    QWidget *buildForwardSoundGroup(QWidget *page);
    QWidget *buildPreBroadcastGroup(QWidget *page);
    void soundRow(QWidget *parent, int index, const QRect &box, QString &field);

    // Return on any of the dialog's push buttons presses it.
    void pressOnReturn();
    void readModel();
    void applyEnablingRules();
    void showPages();
    void pickColour(ColourButton *button, Colour &field);
    void previewDigitColours();
    Pickers &pickers() const;

    Options &m_options;
    Pickers *m_pickers;
    CustomColours m_customColours{};
    Form1 *m_panel = nullptr;
    BacklightGroup *m_backlight = nullptr;

    bool m_built = false;
    bool m_watched = false; // kept in reach (reslib/KeepInReach.h)
    int m_front = 0;
    int m_soundSubPage = 1;
    std::array<QWidget *, PageCount> m_pages{};
    std::array<QPushButton *, PageCount> m_pageButtons{};
    std::array<QPushButton *, 2> m_soundButtons{};
    std::array<QWidget *, 2> m_soundGroups{};
    std::vector<std::function<void()>> m_loaders; // model -> control, one per binding
    std::vector<std::function<void()>> m_readers; // added from outside

    // Controls the enabling rules switch.
    QGroupBox *m_ticketGroup = nullptr;
    std::array<QGroupBox *, 3> m_imageGroups{};
    std::array<QCheckBox *, 5> m_infoChecks{};
    std::array<QComboBox *, 5> m_infoCombos{};
    K_Degit *m_preview = nullptr;
    PluginPage *m_pluginPage = nullptr; // a child of the dialog
    QCheckBox *m_useSeiriPrev = nullptr;
    QGroupBox *m_pluginGroup = nullptr;
    QGroupBox *m_dateGroup = nullptr;
};
