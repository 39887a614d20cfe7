/*
 * Reads ticket plug-ins and puts their contents into records, widgets and a painter. The functions
 * below get their plug-in from PluginHost::load, which keeps the last one read in a single
 * process-wide slot, and they leave their target untouched when load returns null. Nothing locks
 * that slot, so the calls belong on one thread, the GUI thread that the widgets need anyway.
 */
#include "reslib/PluginHost.h"

#include "base/ByteString.h"
#include "base/Paths.h"
#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The last plug-in read, with what its file looked like then. The display
// update draws with the same plug-in at every stop.
struct CachedPlugin {
    // Absolute path, so that two relative spellings of one file compare equal after resolving.
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::shared_ptr<const TicketPlugin> plugin;
};

CachedPlugin &cache() {
    static CachedPlugin c;
    return c;
}

} // namespace

namespace PluginHost {

// The caller shares ownership: a plug-in already handed out stays valid when a later call with
// another path replaces the cached one.
std::shared_ptr<const TicketPlugin> load(const QString &rawPath) {
    const QString path = Paths::localPath(rawPath);
    if (path.isEmpty())
        return nullptr;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    CachedPlugin &c = cache();
    // A hit needs the same path, size and modification time, and the file must still exist; a
    // deleted file therefore misses and ends in null.
    if (c.plugin && c.path == absolute && file.isFile() && c.size == file.size() &&
        c.modified == file.lastModified())
        return c.plugin;
    // Emptied before reading, so a failed read leaves no stale plug-in and the next call tries the
    // file again.
    c = CachedPlugin{};
    std::optional<TicketPlugin> read = TicketPluginReader::read(absolute);
    if (!read)
        return nullptr;
    c.path = absolute;
    c.size = file.size();
    c.modified = file.lastModified();
    c.plugin = std::make_shared<const TicketPlugin>(std::move(*read));
    return c.plugin;
}

} // namespace PluginHost

qint32 Zk4_GetPlgInfo(const QString &path, PluginInfo &info) {
    const auto plugin = PluginHost::load(path);
    if (!plugin)
        return 0;
    info = plugin->info;
    return 1;
}

void Zk4_SetPlgComment(const QString &path, QWidget *textBox) {
    const auto plugin = PluginHost::load(path);
    if (!plugin || !textBox)
        return;
    // The two editor classes do not derive from each other, so each needs its own cast. Plain text
    // is set on the rich editor too, which keeps markup in the remarks from being interpreted.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox))
        plain->setPlainText(plugin->remarks);
    else if (auto *rich = qobject_cast<QTextEdit *>(textBox))
        rich->setPlainText(plugin->remarks);
}

void Zk4_SetCorpAddList(const QString &path, QWidget *list) {
    const auto plugin = PluginHost::load(path);
    // The cast gives null for a null pointer as well as for a widget of another class.
    auto *combo = qobject_cast<QComboBox *>(list);
    if (!plugin || !combo)
        return;
    // The names are added; a list with no choice keeps none.
    const int chosen = combo->currentIndex();
    combo->addItems(plugin->companies);
    // Qt selects the first item when items enter an empty combo box; putting back the old index,
    // -1 in that case, undoes this.
    combo->setCurrentIndex(chosen);
}

void Zk4_DrawSeiriken(const QString &path, QPainter *dc, const QByteArray &stopName,
                      const QByteArray &dateText, const QByteArray &timeText, qint32 routeNumber,
                      qint16 ticketNumber, qint16 stopOrder, qint16 companyIndex) {
    if (!dc || path.isEmpty())
        return;
    const auto plugin = PluginHost::load(path);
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
