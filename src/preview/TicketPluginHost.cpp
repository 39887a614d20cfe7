/*
 * Answers requests for a plug-in's record, remarks, company names and drawing from one cached
 * parse. Each request goes through load, which compares absolute path, size and modification time
 * with those kept and parses again when one differs, so switching between two files parses at
 * every switch.
 */
#include "preview/TicketPluginHost.h"

#include "base/Paths.h"
#include "preview/TicketRenderer.h"

#include <QFileInfo>
#include <QPainter>

std::shared_ptr<const TicketPlugin> TicketPluginHost::load(const QString &rawPath) {
    const QString path = Paths::localPath(rawPath);
    if (path.isEmpty())
        return nullptr;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    // A refused file leaves m_plugin null, so it is read anew on the next call.
    if (m_plugin && m_path == absolute && file.isFile() && m_size == file.size() &&
        m_modified == file.lastModified())
        return m_plugin;
    // The old plug-in is dropped before reading, so a failure cannot leave it cached; callers
    // holding the shared pointer keep theirs.
    m_path.clear();
    m_size = -1;
    m_modified = QDateTime();
    m_plugin.reset();
    std::optional<TicketPlugin> read = TicketPluginReader::read(absolute);
    if (!read)
        return nullptr;
    m_path = absolute;
    m_size = file.size();
    m_modified = file.lastModified();
    m_plugin = std::make_shared<const TicketPlugin>(std::move(*read));
    return m_plugin;
}

qint32 TicketPluginHost::Zk4_GetPlgInfo(const QString &path, PluginInfo &info) {
    const auto plugin = load(path);
    if (!plugin)
        return 0;
    info = plugin->info;
    return 1;
}

QString TicketPluginHost::remarks(const QString &path) {
    const auto plugin = load(path);
    return plugin ? plugin->remarks : QString();
}

QStringList TicketPluginHost::companies(const QString &path) {
    const auto plugin = load(path);
    return plugin ? plugin->companies : QStringList();
}

void TicketPluginHost::Zk4_DrawSeiriken(const QString &path, QPainter &painter,
                                        const TicketFields &fields) {
    if (path.isEmpty())
        return;
    if (const auto plugin = load(path))
        TicketRenderer::draw(painter, *plugin, fields);
}
