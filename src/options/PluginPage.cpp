/*
 * Fills the plug-in and date groups of the options dialog and keeps them in step with the options.
 * User clicks run the handlers, which write the options and update the controls; loads come the
 * other way, through readModel, which the dialog calls after each load of its own controls. What a
 * plug-in reports is kept in m_properties and m_remarks, apart from the widgets, so SetPlgin may
 * run before build. Handlers and readers therefore test the widget pointers, which stay null until
 * build has run.
 */
#include "options/PluginPage.h"

#include "console/ConsolePreview.h"
#include "model/Options.h"
#include "options/StorableText.h"
#include "options/frmOption.h"
#include "preview/PluginInfo.h"
#include "reslib/Dlg110.h"
#include "reslib/Pickers.h"
#include "reslib/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places inside the two groups (500 x 170 and 500 x 104).
namespace Place {
constexpr QRect PathCaption(8, 18, 484, 16);
constexpr QRect Path(8, 36, 420, 22);
constexpr QRect Choose(432, 36, 30, 22);
constexpr QRect Clear(466, 36, 26, 22);
constexpr QRect ListCaption(8, 62, 268, 16);
constexpr QRect List(8, 80, 268, 84);
constexpr QRect CommentCaption(284, 62, 208, 16);
constexpr QRect Comment(284, 80, 208, 84);
constexpr QRect DateMode[3] = {QRect(8, 18, 484, 18), QRect(8, 37, 484, 18), QRect(8, 56, 130, 18)};
constexpr QRect FixedDate(140, 56, 90, 20);
constexpr QRect ChooseDate(236, 55, 84, 22);
constexpr QRect Note(8, 78, 484, 22);
} // namespace Place

QLabel *caption(QWidget *parent, const QString &text, const QRect &place) {
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &place) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Touches no group of the dialog: the dialog makes this page in its own constructor, before its
// pages exist.
PluginPage::PluginPage(frmOption &dialog, Options &options, PreviewServices services)
    : QObject(&dialog), m_dialog(dialog), m_options(options), m_services(services) {}

// The caller's service wins; without one the standard prompts are used. pickers() follows the same
// rule.
Prompts &PluginPage::prompts() const {
    return m_services.prompts ? *m_services.prompts : Prompts::standard();
}

Pickers &PluginPage::pickers() const {
    return m_services.pickers ? *m_services.pickers : Pickers::standard();
}

// Needs the two groups and the preview check box to exist already. Ends by registering readModel
// with the dialog and then showing both the options and whatever SetPlgin found earlier.
void PluginPage::build() {
    QGroupBox *plugin = m_dialog.pluginGroup();
    QGroupBox *date = m_dialog.dateGroup();
    QCheckBox *use = m_dialog.chkUseSeiriPrev();
    // The handler reads the option and not the box, so the option must be written by the time
    // clicked arrives; Qt emits toggled before clicked.
    connect(use, &QCheckBox::clicked, this, [this] { chkUseSeiriPrev_Click(); });

    caption(plugin,
            QStringLiteral(
                "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
            Place::PathCaption);
    m_path = new QLineEdit(plugin);
    m_path->setObjectName(QStringLiteral("txtSeiriPlgDir"));
    m_path->setGeometry(Place::Path);
    m_path->setReadOnly(true); // set by choosing and clearing, never typed
    // Comes after the name and the geometry, because the mark takes its own name from the box and
    // is placed by the box's size.
    markUnstorableText(m_path);
    QPushButton *choose =
        button(plugin, QStringLiteral("Command1"), QStringLiteral("..."), Place::Choose);
    connect(choose, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The clear button's cross: "r" in the symbol face, drawn here as the cross itself.
    QPushButton *clear =
        button(plugin, QStringLiteral("Command11"), QStringLiteral("✕"), Place::Clear);
    clear->setToolTip(QStringLiteral("クリア"));
    connect(clear, &QPushButton::clicked, this, [this] { Command11_Click(); });

    caption(plugin, QStringLiteral("上記プラグインのプロパティ："), Place::ListCaption);
    m_list = new QListWidget(plugin);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(Place::List);
    {
        // Small enough that the ten lines of a bar-code plug-in nearly fit.
        QFont small = m_list->font();
        // Relative to the inherited font: from the dialog's 9 points this gives 7.65.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        m_list->setFont(small);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    caption(plugin, QStringLiteral("上記プラグインの特記事項："), Place::CommentCaption);
    m_comment = new QPlainTextEdit(plugin);
    m_comment->setObjectName(QStringLiteral("txtPlginComment"));
    m_comment->setGeometry(Place::Comment);
    m_comment->setReadOnly(true);
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette pal = m_comment->palette();
        pal.setColor(QPalette::Base, QColor(192, 192, 192));
        m_comment->setPalette(pal);
    }

    const QString modes[3] = {
        QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
        QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
        QStringLiteral("右記の日付に固定")};
    m_dateModes = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(modes[i], date);
        b->setObjectName(QStringLiteral("Option4_%1").arg(i));
        b->setGeometry(Place::DateMode[i]);
        // The button's id is the TicketDateMode value itself; the click handler and readModel both
        // cast on that basis, so the order of the captions must match the enum.
        m_dateModes->addButton(b, i);
    }
    // idClicked comes from user clicks and not from setChecked, so readModel can mark a button
    // without writing the option back.
    connect(m_dateModes, &QButtonGroup::idClicked, this,
            [this](int id) { m_options.TicketDate = static_cast<TicketDateMode>(id); });
    m_fixedDate = new QLabel(date);
    m_fixedDate->setObjectName(QStringLiteral("Label10"));
    m_fixedDate->setGeometry(Place::FixedDate);
    m_fixedDate->setFrameShape(QFrame::Box);
    m_fixedDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPushButton *pick =
        button(date, QStringLiteral("Command7"), QStringLiteral("日付選択..."), Place::ChooseDate);
    connect(pick, &QPushButton::clicked, this, [this] { Command7_Click(); });
    auto *note =
        caption(date,
                QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系"
                               "統設定するまで整理券の日付変更を行いません。"),
                Place::Note);
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);

    m_dialog.addModelReader([this] { readModel(); });
    readModel();
    showPluginState();
}

// Shows the path as stored but does not open the plug-in; the list and the remarks change through
// SetPlgin and Command11_Click.
void PluginPage::readModel() {
    if (!m_path)
        return;
    m_path->setText(m_options.TicketPluginPath);
    // A stored mode without a button of that id leaves the present mark as it is.
    if (QAbstractButton *b = m_dateModes->button(static_cast<int>(m_options.TicketDate)))
        b->setChecked(true);
    m_fixedDate->setText(m_options.TicketFixedDate);
    chkUseSeiriPrev_Click();
}

// Before build the text just stays in the members; build calls this again once the widgets exist.
void PluginPage::showPluginState() {
    if (!m_list)
        return;
    m_list->clear();
    m_list->addItems(m_properties);
    m_comment->setPlainText(m_remarks);
}

// Hides the groups as well as disabling them, following the option and not the check box. It also
// runs at the end of each readModel, so a loaded value takes effect without a click.
void PluginPage::chkUseSeiriPrev_Click() {
    const bool on = m_options.UseTicketPreview != 0;
    for (QWidget *group : {static_cast<QWidget *>(m_dialog.pluginGroup()),
                           static_cast<QWidget *>(m_dialog.dateGroup())}) {
        if (!group)
            continue;
        group->setEnabled(on);
        group->setVisible(on);
    }
}

// Fails on an empty path or when the plug-in host returns 0, and both tests come before any
// change, so a failed call keeps the former properties and remarks. It does not store the path in
// the options: that is left to the caller, as Command1_Click does on success.
bool PluginPage::SetPlgin(const QString &path) {
    if (path.isEmpty())
        return false;
    PluginInfo info;
    if (plugins().Zk4_GetPlgInfo(path, info) == 0)
        return false;
    m_remarks = plugins().remarks(path);
    m_properties = pluginPropertyLines(info);
    showPluginState();
    // The preview is sized and the companies are added just when a console is bound; the property
    // list and remarks do not depend on it.
    if (m_console) {
        m_console->picture()->setPictureSize(info.PreviewWidth, info.PreviewHeight);
        if (info.CompanySwitch >= 1)
            m_console->addCompanies(plugins().companies(path));
    }
    return true;
}

void PluginPage::Command1_Click() {
    const QString path = pickers().Zk3FileDlg(
        &m_dialog, 0,
        fileFilterList({QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")}),
        QString(), QStringLiteral("プラグインの選択"));
    if (path.isEmpty())
        return;
    // SetPlgin adds companies but does not empty the list, so the former plug-in's entries go
    // first.
    if (m_console)
        m_console->companies()->clear();
    if (SetPlgin(path)) {
        m_options.TicketPluginPath = path;
        if (m_path)
            m_path->setText(path);
    } else {
        prompts().inform(&m_dialog, loadErrorTitle(), loadErrorText(), Prompts::Icon::Critical);
    }
}

// The kept copies must be emptied before showPluginState, which refills the list and the remarks
// from them.
void PluginPage::Command11_Click() {
    m_options.TicketPluginPath.clear();
    m_properties.clear();
    m_remarks.clear();
    if (m_path)
        m_path->clear();
    showPluginState();
}

void PluginPage::Command7_Click() {
    SystemTime date{};
    if (Call_dlg111(&m_dialog, date, m_services.infoDialogs) == 0)
        return;
    // Month and day are padded to two digits, so 5 March 2024 gives 2024/03/05, the same
    // yyyy/MM/dd form the dialog's constructor writes.
    const QString text = QStringLiteral("%1/%2/%3")
                             .arg(date.wYear)
                             .arg(date.wMonth, 2, 10, QLatin1Char('0'))
                             .arg(date.wDay, 2, 10, QLatin1Char('0'));
    m_options.TicketFixedDate = text;
    if (m_fixedDate)
        m_fixedDate->setText(text);
}
