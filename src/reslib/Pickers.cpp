#include "reslib/Pickers.h"

#include "base/Paths.h"
#include "reslib/KeepInReach.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {
// The first chosen name, or an empty text when cancelled.
QString chosenFile(QFileDialog &dialog) {
    keepInReach(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString Pickers::Zk3FolderDlg(QWidget *owner, const QString &title) {
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}

QString Pickers::Zk3FileDlg(QWidget *owner, qint32, const QString &filter,
                            const QString &initialName, const QString &title) {
    QFileDialog dialog(owner, title, initialName, qtFileFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

qint32 Pickers::Zk3ChooseColor(QWidget *owner, Colour &colour, CustomColourTable &custom) {
    for (int i = 0; i < ShownCustomColours; ++i)
        QColorDialog::setCustomColor(i, toQColor(custom[static_cast<size_t>(i)]));
    QColorDialog dialog(toQColor(colour), owner);
    keepInReach(&dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Colours defined in the dialog stay in the table even when it was cancelled.
    for (int i = 0; i < ShownCustomColours; ++i)
        custom[static_cast<size_t>(i)] = fromQColor(QColorDialog::customColor(i));
    if (!chosen)
        return 0;
    colour = fromQColor(dialog.selectedColor());
    return 1;
}

void Pickers::openFolder(QWidget *, const QString &folder) {
    // Only a folder is opened: anything else typed here (a program, a
    // document) is not run or opened by this button.
    const QString path = Paths::localPath(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

Pickers &Pickers::standard() {
    static Pickers pickers;
    return pickers;
}

QString fileFilterList(const QStringList &descriptionsAndPatterns) {
    QString list;
    for (const QString &text : descriptionsAndPatterns)
        list += text + QChar(u'\0');
    return list + QChar(u'\0');
}

QString qtFileFilter(const QString &filterList) {
    QStringList parts = filterList.split(QChar(u'\0'));
    // The list ends with two NULs: drop the empty texts after them.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty())
                continue;
            patterns << pattern;
            if (pattern.toUpper() != pattern)
                patterns << pattern.toUpper();
        }
        if (patterns.isEmpty())
            continue;
        // A description that already ends in its pattern in parentheses
        // loses that ending; Qt reads the patterns from the last parentheses.
        const QString own = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
        if (description.endsWith(own))
            description.chop(own.size());
        entries << description + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}
