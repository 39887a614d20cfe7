#pragma once
// The ticket plug-in host of the resource library. A plug-in is a data file
// (*.4SP) that the host reads, checks and draws; nothing in it ever runs.
// Texts of a ticket arrive in code page 932, as callers of the library pass
// them; paths are passed as the program holds them.

#include "preview/PluginInfo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPainter;
class QWidget;
struct TicketPlugin;

// Non-zero when path names a valid plug-in; the record is then filled from it
// (it is left alone otherwise).
qint32 Zk4_GetPlgInfo(const QString &path, PluginInfo &info);

// The plug-in's remarks into a multi-line text box (QPlainTextEdit or
// QTextEdit); nothing for an invalid plug-in.
void Zk4_SetPlgComment(const QString &path, QWidget *textBox);

// The plug-in's company names added to a drop-down list (QComboBox); the
// list's choice stays as it was (none in an empty list).
void Zk4_SetCorpAddList(const QString &path, QWidget *list);

// The ticket drawn onto the painter; nothing for an empty or invalid path.
void Zk4_DrawSeiriken(const QString &path, QPainter *dc, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, qint32 routeNumber,
                      qint16 ticketNumber, qint16 stopOrder, qint16 companyIndex);

namespace PluginHost {
// The plug-in at path as the host holds it: read again only when the file
// has changed since; null when it is not a plug-in.
std::shared_ptr<const TicketPlugin> load(const QString &path);
} // namespace PluginHost
