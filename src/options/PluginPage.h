#pragma once
// Page 5 of the options dialog, 「整理券プレビュー」: the preview switch, the
// plug-in group (path, choose and clear buttons, the property list and the
// remarks) and the date group (three date modes, the fixed date and the
// calendar). SetPlgin reads a plug-in and prepares the console's preview.
//
// The dialog makes the page with itself and has it build its controls with
// the other pages; what SetPlgin finds before that (a plug-in restored at
// start-up) is kept and shown then.

#include "base/GivenOr.h"
#include "console/PreviewServices.h"
#include "preview/TicketPluginHost.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class ConsolePreview;
class frmOption;
class InfoDialogService;
class Pickers;
class Prompts;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct Options;

class PluginPage : public QObject {
    Q_OBJECT
public:
    PluginPage(frmOption &dialog, Options &options, PreviewServices services = {});

    // `console`: picSeirikenPrev and Combo1, which a plug-in sizes and fills;
    // none in a dialog shown on its own.
    void bindConsole(ConsolePreview *console) { m_console = console; }

    // The controls inside the dialog's page 5 groups, as the dialog builds
    // its pages.
    void build();

    // True when path names a valid plug-in; the property list, the remarks,
    // the preview's size and the company list then show it.
    bool SetPlgin(const QString &path);

    // The handlers, as the controls run them.
    // chkUseSeiriPrev 「整理券プレビュー機能を使用する」: the two groups follow it.
    void chkUseSeiriPrev_Click();
    // Command1 "..." beside the plug-in path: choosing a plug-in.
    void Command1_Click();
    // Command11, the cross beside it (tip 「クリア」): clearing the plug-in.
    void Command11_Click();
    // Command7 「日付選択...」: the fixed ticket date from the calendar.
    void Command7_Click();

    QStringList properties() const { return m_properties; }
    QString remarks() const { return m_remarks; }

    static QString loadErrorText() {
        return QStringLiteral("指定したファイルはプラグインでないか、内容が不正です");
    }
    static QString loadErrorTitle() { return QStringLiteral("プラグインロードエラー"); }

private:
    void readModel();
    void showPluginState();
    Prompts &prompts() const;
    Pickers &pickers() const;

    frmOption &m_dialog;
    Options &m_options;
    TicketPluginHost &plugins() { return givenOr(m_services.plugins, m_ownPlugins); }

    ConsolePreview *m_console = nullptr;
    PreviewServices m_services;
    TicketPluginHost m_ownPlugins;
    QStringList m_properties;
    QString m_remarks;

    QLineEdit *m_path = nullptr;
    QListWidget *m_list = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QLabel *m_fixedDate = nullptr;
    QButtonGroup *m_dateModes = nullptr;
};
