#pragma once
// The ticket plug-in host. A plug-in is a data file (*.4SP) that the host
// reads, checks and draws; nothing in it ever runs. Paths and texts are
// passed as the program holds them; whoever shows the results puts them
// into its own controls.

#include "preview/PluginInfo.h"
#include "preview/TicketPlugin.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

// One host per program: it keeps the last plug-in read, with what its file
// looked like then, since the display update draws with the same plug-in at
// every stop.
class TicketPluginHost {
public:
    // Non-zero when path names a valid plug-in; the record is then filled from
    // it (it is left alone otherwise).
    qint32 Zk4_GetPlgInfo(const QString &path, PluginInfo &info);

    // The plug-in's remarks; empty for an invalid plug-in.
    QString remarks(const QString &path);

    // The plug-in's company names; empty for an invalid plug-in.
    QStringList companies(const QString &path);

    // The ticket drawn onto the painter; nothing for an empty or invalid path.
    void Zk4_DrawSeiriken(const QString &path, QPainter &painter, const TicketFields &fields);

    // The plug-in at path: read again only when the file has changed since;
    // null when it is not a plug-in.
    std::shared_ptr<const TicketPlugin> load(const QString &path);

private:
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    std::shared_ptr<const TicketPlugin> m_plugin;
};
