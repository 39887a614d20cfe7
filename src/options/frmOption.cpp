/*
 * Runs the modal options dialog: page buttons on the left, six pages built at the first showing,
 * and OK as the one way out. Each bind method ties a control to one field of m_options in both
 * directions: a signal writes the field at once, and a loader kept in m_loaders copies the field
 * back into the control. readModel runs the loaders, then the enabling rules, then the readers
 * registered by pages such as PluginPage. Since edits go straight into the options, OK merely
 * hands them to the board through SetProp and closes. m_built guards what needs the pages, so
 * options and page choice may be set earlier.
 */
#include "options/frmOption.h"

#include "base/GivenOr.h"

#include "base/Fonts.h"
#include "controls/K_Degit.h"
#include "options/ApplyOptions.h"
#include "options/OptionLook.h"
#include "options/PluginPage.h"
#include "reslib/KeepInReach.h"
#include "reslib/Pickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// Buttons 50 high on a pitch of 54 leave gaps of 4: button 0 starts at y 6, button 5 at 276 and
// ends at 326, within the height of the page area beside it.
constexpr QRect PageButtonPlace(int i) {
    return QRect(6, 6 + i * 54, 104, 50);
}
// Starts 6 to the right of the page buttons, which end at x 110. It ends at x 632, in line with
// the right edge of the OK button, and at y 336, 6 above it.
constexpr QRect PageArea{116, 2, 516, 334};
constexpr QRect OkButton{548, 342, 84, 26};
} // namespace

// Writes starting values into the caller's options, so stored settings must be loaded after
// construction, or they are overwritten here. Builds no page; that waits for the first
// setVisible(true).
frmOption::frmOption(Options &options, const QDate &today, Pickers *pickers,
                     PreviewServices preview, QWidget *parent)
    // The close hint is what makes the platform declare the frame's boxes:
    // without it a window manager draws its own set, minimise included, and
    // a minimised modal dialog leaves nothing on the screen to bring back.
    // A close request is taken as OK (closeEvent).
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_options(options), m_pickers(pickers) {
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(ClientWidth, ClientHeight);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // Greyed captions stay readable on the grey surface.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font(QString::fromUtf16(kPGothicFamily));
    font.setPointSizeF(9);
    // Child controls inherit this font, and the smaller notes of the plug-in page are scaled from
    // its 9 points.
    setFont(font);

    // The creation steps on the model: each list at its first entry (the
    // stop-name lists keep no selection), the fixed ticket date today.
    InfoDigitsOptions &info = m_options.InfoDigits;
    info.StopOrder.CellIndex = info.TicketNumber.CellIndex = info.RouteNumber.CellIndex =
        info.DataValue.CellIndex = 0;
    m_options.StepSound.ColumnIndex = info.DataValueColumnIndex = 0;
    m_options.TicketNumberStyle = 0;
    m_options.TicketFixedDate = today.toString(QStringLiteral("yyyy/MM/dd"));

    // The page buttons and OK are all the window holds until it is shown.
    static const char16_t *const captions[PageCount] = {u"運賃データと　放送用データ",
                                                        u"パネルと整理券番号表示",
                                                        u"デジタル部品と情報用数字",
                                                        u"停名の設定",
                                                        u"サウンド",
                                                        u"　　整理券　　　プレビュー"};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < PageCount; ++i) {
        // These captions carry full-width blanks as break points for PageButton; the page titles
        // in buildPages are worded separately, so a change of name has to be made in both.
        auto *b = new PageButton(QString::fromUtf16(captions[i]), this);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        b->setGeometry(PageButtonPlace(i));
        group->addButton(b, i);
        m_pageButtons[static_cast<size_t>(i)] = b;
    }
    m_pageButtons[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { Option1_Click(id); });

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command4"));
    ok->setGeometry(OkButton);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // Covers the page buttons and OK; buildPages calls it again for the buttons that come with the
    // pages.
    pressOnReturn();

    m_pluginPage = new PluginPage(*this, m_options, preview);
}

frmOption::~frmOption() = default;

// Until both pointers are set, SetProp does nothing and OK just closes the dialog.
void frmOption::bindBoard(Form1 *panel, BacklightGroup *backlight) {
    m_panel = panel;
    m_backlight = backlight;
}

Pickers &frmOption::pickers() const {
    return givenOr(m_pickers, Pickers::standard());
}

// Assigns into the same object the bindings refer to, so the controls stay tied to their fields,
// and then reloads the controls if they exist.
void frmOption::SetOptionInfo(const Options &options) {
    m_options = options;
    modelChanged();
}

// Before the pages are built there is nothing to refresh; the first showing reads the model
// anyway.
void frmOption::modelChanged() {
    if (m_built)
        readModel();
}

// Both show() and exec() come through here. The model is read at each showing, so changes made to
// the options while the dialog was hidden appear. The watch is started once, at the first showing.
void frmOption::setVisible(bool visible) {
    if (visible) {
        buildPages();
        readModel();
        if (!m_watched)
            keepInReach(this);
        m_watched = true;
    }
    QDialog::setVisible(visible);
}

// Runs once. While the pages are under construction m_built is still false, so a signal from a
// half-finished page cannot make applyEnablingRules touch controls that do not exist yet.
void frmOption::buildPages() {
    if (m_built)
        return;
    static const char16_t *const captions[PageCount] = {
        u"運賃データと放送用データ",
        u"パネルと整理券番号表示",
        u"デジタル部品と情報用数字",
        u"停名の設定",
        u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
        u"整理券プレビュー"};
    for (int i = 0; i < PageCount; ++i) {
        auto *page = new QGroupBox(QString::fromUtf16(captions[i]), this);
        page->setObjectName(QStringLiteral("Page_%1").arg(i));
        page->setGeometry(PageArea);
        m_pages[static_cast<size_t>(i)] = page;
    }
    buildPage0(m_pages[0]);
    buildPage1(m_pages[1]);
    buildPage2(m_pages[2]);
    buildPage3(m_pages[3]);
    buildPage4(m_pages[4]);
    buildPage5(m_pages[5]);
    // Must be set before the calls below: applyEnablingRules and showPages return at once without
    // it. pagesCreated goes out last, when the controls already hold the options.
    m_built = true;
    pressOnReturn();
    readModel();
    showPages();
    emit pagesCreated();
}

// Shows exactly one page and, on the sound page, one of its two groups, from m_front and
// m_soundSubPage. Changing either has no effect on the screen until this runs.
void frmOption::showPages() {
    if (!m_built)
        return;
    for (int i = 0; i < PageCount; ++i)
        m_pages[static_cast<size_t>(i)]->setVisible(i == m_front);
    m_pages[static_cast<size_t>(m_front)]->raise();
    for (int i = 0; i < 2; ++i)
        m_soundGroups[static_cast<size_t>(i)]->setVisible(i == m_soundSubPage);
}

// Also works from code and before the pages are built: the index is kept in m_front and buildPages
// shows that page. setChecked does not emit idClicked, so the call does not come back here.
void frmOption::Option1_Click(int index) {
    if (index < 0 || index >= PageCount)
        return;
    m_front = index;
    m_pageButtons[static_cast<size_t>(index)]->setChecked(true);
    showPages();
}

void frmOption::Option5_Click(int index) {
    if (index < 0 || index > 1)
        return;
    m_soundSubPage = index;
    // The sound buttons come with the pages, whereas the page buttons exist from the constructor
    // on; that is why Option1_Click needs no such test.
    if (m_built)
        m_soundButtons[static_cast<size_t>(index)]->setChecked(true);
    showPages();
}

QString frmOption::GetPathString(const QString &) {
    return pickers().Zk3FolderDlg(this, QStringLiteral("フォルダーを選択してください"));
}

void frmOption::SetProp() {
    if (m_panel && m_backlight)
        ApplyOptions::SetProp(m_options, *m_panel, *m_backlight);
}

// The board gets the options before accept(), so they are in force when exec() returns to the
// console.
void frmOption::Command4_Click() {
    SetProp();
    // accept() hides the dialog and returns from the console's exec().
    accept();
}

void frmOption::reject() {
    // There is no cancel: whatever asks the dialog to go away gets OK.
    Command4_Click();
}

// The test for visibility keeps the close of an already hidden dialog from applying the options a
// second time.
void frmOption::closeEvent(QCloseEvent *event) {
    // A window manager's close request is taken as OK, so the console that
    // waits for the dialog is never left disabled.
    if (isVisible())
        Command4_Click();
    event->accept();
}

void frmOption::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimised, it comes back by its watch (reslib/KeepInReach.h); its one
    // size is never maximised either.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] {
            // This runs from the event loop, after the state change has been dealt with; the
            // dialog may have been closed by OK in between and must not come back then.
            if (!isVisible())
                return;
            showNormal();
            raise();
            activateWindow();
        });
}

void frmOption::keyPressEvent(QKeyEvent *event) {
    // Escape does not leave the dialog; only OK does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog answers Escape with reject(), which here means OK, so the key has to stop before
        // it reaches the base class.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Finds push buttons at any depth, colour and page buttons included, but no check boxes or radio
// buttons. Calling it again is harmless to earlier buttons: Qt keeps one entry per filter object.
void frmOption::pressOnReturn() {
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);
}

bool frmOption::eventFilter(QObject *watched, QEvent *event) {
    // Return or Enter on a focused push button (OK, a page button) presses
    // it, as Space does; no button is the default, so in a text box it does
    // nothing.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // A held key presses the button once; its repeats are swallowed, so they neither click
            // again nor reach the dialog. Shift and the keypad are let through as plain Return,
            // while Ctrl, Alt and Meta leave the key to its usual handling.
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Bindings ------------------------------------------------------------------

QLineEdit *frmOption::bindText(QWidget *parent, const QString &name, const QRect &place,
                               QString &field) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    // The field is captured by reference here and in the loader, so it must live as long as the
    // box; the same holds for the other bind methods that take a field.
    connect(box, &QLineEdit::textChanged, this, [&field](const QString &text) { field = text; });
    m_loaders.push_back([box, &field] {
        const QSignalBlocker block(box);
        // setText moves the cursor to the end and drops the undo history, so an unchanged text is
        // left alone.
        if (box->text() != field)
            box->setText(field);
    });
    return box;
}

QCheckBox *frmOption::bindCheck(QWidget *parent, const QString &name, const QString &caption,
                                const QRect &place, CheckState &field) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    // toggled also follows a change made from code, and the rules run after the field is written
    // because they read the options, not the boxes.
    connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
        field = on ? 1 : 0;
        applyEnablingRules();
    });
    m_loaders.push_back([box, &field] {
        // Blocked, so that a load neither writes the field nor runs the rules box by box;
        // readModel runs them once at the end. A field of 2 shows as checked and stays 2 until the
        // box is toggled.
        const QSignalBlocker block(box);
        box->setChecked(field != 0);
    });
    return box;
}

QComboBox *frmOption::bindCombo(QWidget *parent, const QString &name, const QRect &place,
                                const QStringList &entries, ListIndex &field) {
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    list->addItems(entries);
    list->setMaxVisibleItems(12);
    connect(list, &QComboBox::currentIndexChanged, this,
            [&field](int index) { field = static_cast<ListIndex>(index); });
    m_loaders.push_back([list, &field] {
        const QSignalBlocker block(list);
        // An index outside the list shows no selection: with 10 entries, 12 gives -1. As signals
        // are blocked, the field itself keeps 12.
        list->setCurrentIndex(field >= 0 && field < list->count() ? field : -1);
    });
    return list;
}

ColourButton *frmOption::bindColour(QWidget *parent, const QString &name, const QRect &place,
                                    Colour &field) {
    auto *button = new ColourButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    connect(button, &QPushButton::clicked, this,
            [this, button, &field] { pickColour(button, field); });
    // Needs no signal blocker, because setColour emits nothing.
    m_loaders.push_back([button, &field] { button->setColour(field); });
    return button;
}

// Button ids are the values passed to write and returned by read. When read gives a value without
// a button, the present choice stays marked.
void frmOption::bindChoice(QButtonGroup *group, std::function<int()> read,
                           std::function<void(int)> write) {
    group->setExclusive(true);
    connect(group, &QButtonGroup::idClicked, this, [this, write](int id) {
        write(id);
        applyEnablingRules();
    });
    m_loaders.push_back([group, read] {
        if (QAbstractButton *b = group->button(read())) {
            const QSignalBlocker block(b);
            b->setChecked(true);
        }
    });
}

// The picker works on a local copy, so a return of 0 leaves both button and field unchanged.
// m_customColours is shared by the colour buttons of this dialog.
void frmOption::pickColour(ColourButton *button, Colour &field) {
    Colour colour = button->colour();
    if (pickers().Zk3ChooseColor(this, colour, m_customColours) == 0)
        return;
    button->setColour(colour);
    // The field must be written before the preview is redrawn, since previewDigitColours reads the
    // options. The preview follows buttons by name: a digit colour button has to begin with
    // Command8_.
    field = colour;
    if (button->objectName().startsWith(QLatin1String("Command8_")))
        previewDigitColours();
}

void frmOption::previewDigitColours() {
    m_preview->setBackColor(m_options.DigitBackColor);
    m_preview->setBaseForeColor(m_options.DigitUnlitColor);
    m_preview->setDegitForeColor(m_options.DigitLitColor);
}

// The order matters: the controls are filled first, then enabled by the loaded values, and the
// pages' own readers come last. Needs the pages, as it uses m_preview; modelChanged and setVisible
// see to that.
void frmOption::readModel() {
    for (const auto &load : m_loaders)
        load();
    previewDigitColours();
    applyEnablingRules();
    for (const auto &read : m_readers)
        read();
}

// Derives the enabled state afresh from the options on each call, so it may run at any time and as
// often as wanted once the pages exist.
void frmOption::applyEnablingRules() {
    if (!m_built)
        return;
    const Options &o = m_options;
    m_ticketGroup->setEnabled(o.AutoTicketNumbers != 0);

    // The information rows: each list (and "0から数える") follows its box.
    const InfoDigitsOptions &info = o.InfoDigits;
    const bool rows[4] = {info.StopOrder.Shown != 0, info.TicketNumber.Shown != 0,
                          info.RouteNumber.Shown != 0, info.DataValue.Shown != 0};
    m_infoCombos[0]->setEnabled(rows[0]);
    // Check 4, the counting from 0, goes with the stop order row, and the last row governs two
    // lists. With just DataValue shown, lists 3 and 4 are enabled while lists 0 to 2 and check 4
    // are greyed.
    m_infoChecks[4]->setEnabled(rows[0]);
    m_infoCombos[1]->setEnabled(rows[1]);
    m_infoCombos[2]->setEnabled(rows[2]);
    m_infoCombos[3]->setEnabled(rows[3]);
    m_infoCombos[4]->setEnabled(rows[3]);

    // The per-state picture groups only when each state is set on its own.
    const bool individual = o.PanelAssign == PanelAssignMode::Individual;
    for (QGroupBox *g : m_imageGroups) {
        g->setEnabled(individual);
        g->setVisible(individual);
    }
}
