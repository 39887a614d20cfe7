#include "reslib/PluginHost.h"

#include "base/ByteString.h"
#include "base/Paths.h"
#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

std::shared_ptr<const TicketPlugin> PluginHost::load(const QString &rawPath) {
    const QString path = Paths::localPath(rawPath);
    if (path.isEmpty())
        return nullptr;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    if (m_plugin && m_path == absolute && file.isFile() && m_size == file.size() &&
        m_modified == file.lastModified())
        return m_plugin;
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

qint32 PluginHost::Zk4_GetPlgInfo(const QString &path, PluginInfo &info) {
    const auto plugin = load(path);
    if (!plugin)
        return 0;
    info = plugin->info;
    return 1;
}

void PluginHost::Zk4_SetPlgComment(const QString &path, QWidget *textBox) {
    const auto plugin = load(path);
    if (!plugin || !textBox)
        return;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        plain->setPlainText(plugin->remarks);
    else if (auto *rich = qobject_cast<QTextEdit *>(textBox))
        rich->setPlainText(plugin->remarks);
}

void PluginHost::Zk4_SetCorpAddList(const QString &path, QWidget *list) {
    const auto plugin = load(path);
    auto *combo = qobject_cast<QComboBox *>(list);
    if (!plugin || !combo)
        return;
    // The names are added; a list with no choice keeps none.
    const int chosen = combo->currentIndex();
    combo->addItems(plugin->companies);
    combo->setCurrentIndex(chosen);
}

void PluginHost::Zk4_DrawSeiriken(const QString &path, QPainter *dc, const QByteArray &stopName,
                                  const QByteArray &dateText, const QByteArray &timeText,
                                  qint32 routeNumber, qint16 ticketNumber, qint16 stopOrder,
                                  qint16 companyIndex) {
    if (!dc || path.isEmpty())
        return;
    const auto plugin = load(path);
    if (!plugin)
        return;
    TicketFields fields;
    fields.stopName = Cp932::decode(stopName);
    fields.date = Cp932::decode(dateText);
    fields.time = Cp932::decode(timeText);
    fields.route = routeNumber;
    fields.ticket = ticketNumber;
    fields.order = stopOrder;
    fields.company = companyIndex;
    TicketRenderer::draw(*dc, *plugin, fields);
}
