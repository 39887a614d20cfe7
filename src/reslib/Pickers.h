#pragma once
// The folder, file and colour pickers of the resource library, and opening a
// folder in the desktop's file browser. Windows are handed a Pickers so that
// tests can script the answers; the real one shows Qt's dialogs.

#include "base/Colour.h"

#include <QString>
#include <QStringList>

#include <array>

class QWidget;

class Pickers {
public:
    // The colour table shared by every colour button; the dialog shows the
    // first 16 entries and keeps the 17th as it is.
    using CustomColourTable = std::array<Colour, 17>;
    static constexpr int ShownCustomColours = 16;

    virtual ~Pickers() = default;

    // The chosen folder, or an empty text when cancelled.
    virtual QString Zk3FolderDlg(QWidget *owner, const QString &title);

    // The chosen file's full path, or an empty text when cancelled. The
    // filter is description and pattern texts, each ended by one NUL, with
    // one more NUL at the end (fileFilterList builds one).
    virtual QString Zk3FileDlg(QWidget *owner, qint32 flags, const QString &filter,
                               const QString &initialName, const QString &title);

    // Nonzero when the user confirmed; colour then holds the chosen colour.
    // The custom colours are written back whatever the answer.
    virtual qint32 Zk3ChooseColor(QWidget *owner, Colour &colour, CustomColourTable &custom);

    // Opens a folder in the file browser; failures are ignored.
    virtual void openFolder(QWidget *owner, const QString &folder);

    // The shared instance used when a window is given none.
    static Pickers &standard();
};

// Description and pattern texts as one NUL-separated filter list.
QString fileFilterList(const QStringList &descriptionsAndPatterns);

// A NUL-separated filter list as a Qt file-dialog filter: one entry per
// description, its patterns in parentheses (';' read as a separator), each
// pattern also in capitals, as names on this platform match by case.
QString qtFileFilter(const QString &filterList);
